// The desktop window's rows of the bench, each beside its target, the build before (--before) measured the same way
// where it can be: everything here is read from outside the game (/usr/bin/time, a preloaded allocation counter),
// and the window's own --stats where the old build prints the figure too.
//   - room changes at 2560x1440: the fade's ticks whose frame was shown on time, how soon the new room was first
//     shown, by `show` (a jump to each room) and by the arrows and jump buttons of a walk through all 21 rooms;
//   - the 1440p walk's page faults and kernel time; peak RSS of the walk at 1920x1080 and 2560x1440, every run;
//   - the loop's passes per walk, and those that found nothing to do (a spinning loop);
//   - heap allocations per tick in a still room (room f), the window and all its threads, by a preloaded counter
//     (window_alloc_count.cpp: glibc's malloc wrapped, so that any build is counted the same way), and how many of
//     them the game's own code asked for, not the libraries it calls.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench.h"
#include "window_rows.h"

namespace bench {

namespace {

std::string fmt(double v, int digits = 1) {
  std::ostringstream o;
  o.setf(std::ios::fixed);
  o.precision(digits);
  o << v;
  return o.str();
}

struct Outside {
  bool ok = false;
  double seconds = 0, user = 0, kernel = 0, peakMiB = 0, minorFaults = 0, majorFaults = 0;
  double allocations = -1, allocatedBytes = -1;
  double ownAllocations = -1, ownBytes = -1;  // of those, the ones the game's own code asked for
  WindowRun stats;  // the window's own --stats line
};

// Runs the game's binary in a virtual X server under /usr/bin/time (and the allocation counter, if `counter`).
// `from`, `to`: the seconds after the start the counter counts between.
Outside runOutside(const std::string& binary, int w, int h, const std::vector<std::string>& args,
                   const std::string& counter = {}, double from = 0, double to = 0) {
  Outside o;
  TempDir tmp("outside");
  std::string timeFile = (tmp.path() / "time").string(), countFile = (tmp.path() / "count").string();
  std::string errFile = (tmp.path() / "stderr").string();
  std::string cmd = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 " + std::to_string(w) + "x" + std::to_string(h) +
                    "x24' /usr/bin/time -f '%e %U %S %M %R %F' -o '" + timeFile + "' /usr/bin/env";
  if (!counter.empty())
    cmd += " LD_PRELOAD='" + counter + "' ST_ALLOC_COUNT_FILE='" + countFile + "' ST_ALLOC_COUNT_FROM=" + fmt(from) +
           " ST_ALLOC_COUNT_TO=" + fmt(to);
  cmd += " '" + binary + "' --data-dir '" + (tmp.path() / "data").string() + "' --window-size " + std::to_string(w) +
         "x" + std::to_string(h) + " --stats";
  for (auto& a : args) cmd += " '" + a + "'";
  cmd += " >/dev/null 2>'" + errFile + "'";
  int rc = std::system(cmd.c_str());
  o.stats.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::ifstream t(timeFile);
  o.ok = static_cast<bool>(t >> o.seconds >> o.user >> o.kernel >> o.peakMiB >> o.minorFaults >> o.majorFaults) &&
         o.stats.status == 0;
  o.peakMiB /= 1024;
  std::ifstream c(countFile);
  c >> o.allocations >> o.allocatedBytes >> o.ownAllocations >> o.ownBytes;
  std::ifstream err(errFile);
  std::string line;
  while (std::getline(err, line)) {
    if (line.rfind("window: ", 0) != 0) continue;
    std::istringstream words(line.substr(8));
    std::string size, name;
    words >> size;
    double v;
    while (words >> name >> v) o.stats.figures[name] = v;
  }
  return o;
}

// A walk that jumps to each room with `show` (a room change with its crossfade), a second in each.
std::string jumpWalk(const std::filesystem::path& dir, const std::vector<std::string>& rooms) {
  auto file = dir / "jumps.st";
  std::ofstream out(file);
  out << "tick 100\ntap playBtn1\ntick 8\ntap startBtn2\ntick 32\n";
  for (auto& r : rooms) out << "show " << r << "\ntick 32\n";
  return file.string();
}

// The walk through all 21 rooms by their arrows and jump buttons (the scenario rooms_walk), with a second in each
// room instead of its one tick, and without its checks.
std::string arrowWalk(const std::filesystem::path& dir, const std::string& scenarios) {
  auto file = dir / "arrows.st";
  std::ifstream in(scenarios + "/rooms_walk.st");
  std::ofstream out(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("expect", 0) == 0 || line.rfind('#', 0) == 0) continue;
    out << line << "\n";
    if (line == "tick") out << "tick 32\n";
  }
  return file.string();
}

std::string stillScript(const std::filesystem::path& dir, int ticks) {
  auto file = dir / ("still" + std::to_string(ticks) + ".st");
  std::ofstream(file) << "tick 100\ntap playBtn1\ntick 8\ntap startBtn2\ntick " << ticks << "\n";
  return file.string();
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Build {
  std::string label, binary;
};

// The build before (if given), then the one after, labelled as each row prints them.
std::vector<Build> buildsToRun(const std::string& after, const std::string& before) {
  std::vector<Build> builds;
  if (!before.empty()) builds.push_back({"before", before});
  builds.push_back({"after ", after});
  return builds;
}

}  // namespace

void windowRows(const std::string& after, const std::string& before, const std::string& counter,
                const std::string& scenarios, const std::vector<std::string>& rooms, bool quick) {
  TempDir dir("window-rows");
  std::string jumps = jumpWalk(dir.path(), rooms), arrows = arrowWalk(dir.path(), scenarios);
  std::vector<Build> builds = buildsToRun(after, before);
  const int runs = quick ? 1 : 3;

  std::cout << "\nthe window's rows (software renderer under Xvfb; median of " << runs << " runs unless said):\n";
  // Room changes at 1440p. The old build does not count them: its rows say so.
  for (auto& [name, script] : {std::pair<std::string, std::string>{"by show (jumps)", jumps}, {"by arrows and jump buttons", arrows}})
    for (auto& b : builds) {
      std::vector<double> onTime, mean, worst, paint;
      for (int k = 0; k < runs; ++k) {
        Outside o = runOutside(b.binary, 2560, 1440, {"--script", script});
        if (!o.ok || o.stats.get("fade-ticks") < 0) continue;
        onTime.push_back(100 * o.stats.get("fade-ticks-presented") / std::max(1.0, o.stats.get("fade-ticks")));
        mean.push_back(o.stats.get("first-shown-ms-mean"));
        worst.push_back(o.stats.get("first-shown-ms-worst"));
        paint.push_back(o.stats.get("fade-paint-ms-mean"));
      }
      if (onTime.empty()) {
        std::cout << "  " << b.label << " 2560x1440 room changes " << name << ": not counted by this build\n";
        continue;
      }
      std::cout << "  " << b.label << " 2560x1440 room changes " << name << ": " << fmt(median(onTime))
                << " % of fade ticks presented on their tick (target 100), new room first shown after "
                << fmt(median(mean)) << " ms on average, worst " << fmt(median(worst))
                << " ms (target within 2 ticks, 62.5 ms); a fade frame painted in " << fmt(median(paint)) << " ms\n";
    }
  // The 1440p walk from outside, and peak RSS at 1080p and 1440p in every run.
  for (auto& b : builds) {
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2560, 1440}}) {
      std::vector<double> rss, faults, kernel, cpu, passes, idle;
      for (int k = 0; k < runs; ++k) {
        Outside o = runOutside(b.binary, w, h, {"--script", jumps});
        if (!o.ok) continue;
        rss.push_back(o.peakMiB);
        faults.push_back(o.minorFaults + o.majorFaults);
        kernel.push_back(o.kernel);
        cpu.push_back(o.user + o.kernel);
        double p = o.stats.get("passes");
        passes.push_back(p >= 0 ? p : o.stats.get("wakeups/s") * o.stats.get("seconds"));
        idle.push_back(o.stats.get("idle-passes"));
      }
      if (rss.empty()) {
        std::cout << "  " << b.label << " " << w << "x" << h << " walk: failed\n";
        continue;
      }
      std::string all;
      for (double r : rss) all += (all.empty() ? "" : ", ") + fmt(r);
      std::cout << "  " << b.label << " " << w << "x" << h << " walk (" << rooms.size() << " jumps): peak RSS " << all
                << " MiB (target <= " << (w == 1920 ? "250" : "300") << " in every run)";
      if (w == 2560)
        std::cout << ", " << fmt(median(faults) / 1e6, 3) << " M page faults (target: before / 5), "
                  << fmt(median(kernel), 2) << " s of " << fmt(median(cpu), 2) << " s CPU in the kernel";
      std::cout << "; loop passes " << fmt(median(passes), 0);
      if (median(idle) >= 0) std::cout << ", with nothing to do " << fmt(median(idle), 0) << " (target 0)";
      std::cout << "\n";
    }
  }
  windowAllocations(after, before, counter, quick);
}

void windowAllocations(const std::string& after, const std::string& before, const std::string& counter, bool quick) {
  TempDir dir("window-allocs");
  std::vector<Build> builds = buildsToRun(after, before);
  const int runs = quick ? 1 : 3;
  // Allocations per tick in the still courtyard, counted from 10 s to 20 s after the start (the courtyard is shown
  // from about 3.5 s on, its rasters are made within a few seconds): 320 ticks.
  if (counter.empty()) return;
  std::cout << "\nheap allocations in the window (median of " << runs << " runs):\n";
  std::string still = stillScript(dir.path(), 620);
  for (auto& b : builds)
    for (auto [w, h] : {std::pair{1920, 1080}}) {
      std::vector<double> perTick, bytesPerTick, ownPerTick, ownBytesPerTick;
      for (int k = 0; k < runs; ++k) {
        Outside o = runOutside(b.binary, w, h, {"--script", still}, counter, 10, 20);
        if (!o.ok || o.allocations < 0) continue;
        perTick.push_back(o.allocations / 320);
        bytesPerTick.push_back(o.allocatedBytes / 320);
        ownPerTick.push_back(o.ownAllocations / 320);
        ownBytesPerTick.push_back(o.ownBytes / 320);
      }
      if (perTick.empty()) {
        std::cout << "  " << b.label << " still room f " << w << "x" << h << ": allocations not counted (failed)\n";
        continue;
      }
      std::cout << "  " << b.label << " still room f " << w << "x" << h << ": " << fmt(median(perTick), 2)
                << " heap allocations per tick (" << fmt(median(bytesPerTick) / 1024, 2)
                << " KB), the whole process, the core's share with it (target 0); asked for by the game's own code "
                << fmt(median(ownPerTick), 2) << " (" << fmt(median(ownBytesPerTick) / 1024, 2)
                << " KB), the rest inside the libraries (X11's replies as a frame is shown, pango, cairo and SDL as a "
                   "changed text is laid out and made a texture)\n";
    }
}

}  // namespace bench
