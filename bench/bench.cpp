// Prints the figures we watch, each next to its target where it has one:
//   - start-up and the cairo compositor (headless screenshots);
//   - ticks per second without store commits, and the commit latency on its own;
//   - per room, rasterizing its pictures at scales 1.0, 1.5 and 2.0 (time on one core, bytes);
//   - ambient life: how much of each dry room moves by itself in 2.6 s;
//   - the warm-up: the workers rasterizing what the window keeps around a screen, until their queue is empty;
//   - the window (under Xvfb): peak memory of a walk through every room and view, late ticks on room changes,
//     wake-ups, presents and CPU on the menu and in a still room; the binary given with --before is measured
//     the same way where it can be (it may not play scripts in the window).
//   - heap allocations per steady tick, headless (alloc_figures.cpp; --allocs prints only these), and in the
//     window (window_rows.cpp; --window-allocs prints these and the headless ones);
//   - what RasterWorkers::make spends after librsvg, and the page faults of the 1440p walk (alloc_rasters.cpp;
//     --rasters prints only these and the allocations);
// Usage: bench [--content DIR] [--before BINARY] [--quick] [--allocs | --window-allocs | --rasters]
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "alloc_figures.h"
#include "alloc_rasters.h"
#include "bench.h"
#include "window_rows.h"
#include "game/game_run.h"
#include "game/next_screens.h"
#include "hud/hint_choice.h"
#include "hud/hint_table.h"
#include "platform/cairo/cairo_compositor.h"
#include "platform/cairo/raster_workers.h"
#include "platform/sdl/raster_plan.h"

using namespace st;
using namespace bench;

namespace {

// These are labels on the root timeline. roomRows dereferences the result of frameOfLabel for each
// one, so a name added here must exist in the content. The order matters too: a picture found in
// several rooms is listed under the first of them.
const char* kRooms[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
                        "l", "m", "n", "o", "p", "q", "r", "s", "t", "u"};

// Binary mebibytes with one decimal: 1572864 bytes give "1.5".
std::string mib(double bytes) {
  std::ostringstream o;
  o << std::fixed << std::setprecision(1) << bytes / 1048576.0;
  return o.str();
}
// Formats into a string of its own, so std::fixed and the precision never stick to std::cout,
// where other figures are printed in the stream's default format.
std::string fixed(double v, int digits = 1) {
  std::ostringstream o;
  o << std::fixed << std::setprecision(digits) << v;
  return o.str();
}

// The clock starts before the cache, renderer and game are constructed, so boot includes them. The
// loop that waits for the menu gives up at 400 ticks; content that doesn't reach the label then
// still yields a figure, and the printed tick count shows it.
void startUpAndCairo(const Library& lib, const std::filesystem::path& data) {
  RunOptions opt;
  opt.dataDir = data;
  auto t0 = clk::now();
  RasterCache rasters;
  HitMasks hits(rasterHitMask);
  CairoCompositor renderer(lib, rasters);
  GameRun run(lib, hits, std::make_unique<RecordingSound>(), std::make_unique<SystemBrowser>(false), opt);
  while (run.scene().root().currentLabel() != "menuz" && run.scene().ticks() < 400) run.scene().tick();
  auto t1 = clk::now();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 720);
  cairo_t* cr = cairo_create(s);
  renderer.draw(cr, buildDisplayList(run.scene()), 1280, 720);
  auto t2 = clk::now();
  // These ticks lie between the two timed stretches and count in neither. The 64 frames after them
  // are averaged: 640 ms in all would print as 10.00 ms per frame.
  for (int i = 0; i < 40; ++i) run.scene().tick();
  auto a = clk::now();
  for (int i = 0; i < 64; ++i) {
    run.scene().tick();
    renderer.draw(cr, buildDisplayList(run.scene()), 1280, 720);
  }
  auto b = clk::now();
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  std::cout << "start-up (headless): boot to the menu " << fixed(ms(t1 - t0)) << " ms (" << run.scene().ticks()
            << " ticks), first menu screenshot drawn after " << fixed(ms(t2 - t0)) << " ms\n"
            << "screenshots (cairo): " << fixed(ms(b - a) / 64, 2) << " ms per menu frame at 1280x720 (tick + whole picture)\n";
}

// Plays one game in room f and times three things on it in turn: plain ticks, the choice of a
// hint, and durable commits. The later parts use the record as the ticks left it, so their order
// affects what is measured.
void ticksAndCommits(const Library& lib, const std::filesystem::path& data) {
  RunOptions opt;
  opt.dataDir = data;
  RasterCache rasters;
  HitMasks hits(rasterHitMask);
  GameRun run(lib, hits, std::make_unique<RecordingSound>(), std::make_unique<SystemBrowser>(false), opt);
  run.scene().tick();
  run.scene().root().gotoAndStop("run");
  run.scene().root().gotoAndStop("f");
  run.scene().afterAction();
  // Each tick timed alone; a tick that changed the record also committed it, and is left out of the rate.
  const int kTicks = 20000;
  double quiet = 0;
  int quietTicks = 0;
  for (int i = 0; i < kTicks; ++i) {
    // This is a copy, since auto drops a reference, so it still holds the old entries after the
    // tick. Copying and comparing both happen outside the timed span, which covers the tick alone.
    auto before = run.game().record().entries();
    auto t = clk::now();
    run.scene().tick();
    double d = ms(clk::now() - t);
    if (run.game().record().entries() == before) {
      quiet += d;
      ++quietTicks;
    }
  }
  // With 19400 quiet ticks in 97 ms this prints 19400 / 0.097 = 200000 ticks/s and 97 * 1000 /
  // 19400 = 5.00 us per tick.
  std::cout << "ticks: " << fixed(quietTicks / (quiet / 1000.0), 0) << " ticks/s in room f without store commits ("
            << fixed(quiet * 1000 / std::max(quietTicks, 1), 2) << " us per tick over " << quietTicks
            << " ticks; 32 needed per second)\n";
  // The hint button: reading the table at the first press, then choosing the step for the record as it stands.
  {
    auto a = clk::now();
    auto table = hints::forContent(lib.contentDir);
    auto b = clk::now();
    const int kChoices = 20000;
    // Counts the calls that gave a step. Printing it below also keeps the result of each call in
    // use, so the loop can't be dropped as having no effect.
    size_t found = 0;
    SaveRecord& r = run.game().record();
    hints::Facts facts{r, &run.game().fields};
    for (int i = 0; i < kChoices; ++i) found += hints::choose(*table, facts, "", "").has_value();
    auto c = clk::now();
    std::cout << "hints: table of " << (table ? table->entries.size() : 0) << " steps read in " << fixed(ms(b - a), 2)
              << " ms; the step for a record chosen in " << fixed(ms(c - b) * 1000.0 / kChoices, 2) << " us ("
              << found << " found)\n";
  }
  SaveRecord& rec = run.game().record();
  // The value runs from 1000 to 1199, so successive commits have a changed record to store. The
  // time per commit includes the write into the record as well as the commit itself.
  const int kCommits = 200;
  auto t6 = clk::now();
  for (int i = 0; i < kCommits; ++i) {
    rec.write("secs", static_cast<double>(1000 + i));
    run.store().commit();
  }
  std::cout << "store: " << fixed(ms(clk::now() - t6) / kCommits, 2) << " ms per durable commit ("
            << rec.entries().size() << " keys; " << kTicks - quietTicks << " of the ticks above committed)\n";
}

// Rasterizes every picture of the game at three scales on a few threads, each timed on its own thread.
void roomRows(const Library& lib, bool quick) {
  ScreenPictures screens(lib);
  std::vector<int> roomFrames;
  for (const char* r : kRooms) roomFrames.push_back(*lib.root->frameOfLabel(r));
  // What every room shows (the HUD, the inventory, the close-up views) is listed once, as "shared".
  std::set<const Symbol*> shared(screens.onFrame(roomFrames[0]).begin(), screens.onFrame(roomFrames[0]).end());
  // Narrows the set room by room to the pictures found in all of them. Rooms showing {x, y, z},
  // {x, y} and {y, z} would leave {y}.
  for (int f : roomFrames) {
    std::set<const Symbol*> here(screens.onFrame(f).begin(), screens.onFrame(f).end());
    std::set<const Symbol*> both;
    for (auto* s : shared)
      if (here.count(s)) both.insert(s);
    shared = both;
  }
  struct Row {
    std::string name;
    std::vector<const Symbol*> pictures;
  };
  std::vector<Row> rows;
  // Holds what already has a row. insert reports true only for a picture not listed before, so one
  // shown in three rooms counts in the first of them, and adding up the rows counts no picture
  // twice. It starts with the shared ones, so those appear in no room's row.
  std::set<const Symbol*> listed(shared);
  rows.push_back({"shared", {shared.begin(), shared.end()}});
  for (const char* r : kRooms) {
    Row row{r, {}};
    for (auto* s : screens.onFrame(*lib.root->frameOfLabel(r)))
      if (listed.insert(s).second) row.pictures.push_back(s);
    rows.push_back(row);
  }
  // What is left after the shared row and the rooms: pictures that belong to some other screen.
  Row rest{"shell", {}};
  for (auto* s : screens.all())
    if (listed.insert(s).second) rest.pictures.push_back(s);
  rows.push_back(rest);

  const double scales[] = {1.0, 1.5, 2.0};
  std::map<std::pair<const Symbol*, int>, double> millis;
  // A job is a picture and an index into scales, not the scale itself. A quick run queues no jobs
  // for index 2, so scale 2.0 then has no entries in millis.
  std::vector<std::pair<const Symbol*, int>> jobs;
  for (auto& row : rows)
    for (auto* s : row.pictures)
      for (int k = 0; k < 3; ++k)
        if (!quick || k != 2) jobs.push_back({s, k});
  // Threads claim jobs by raising this counter: the atomic increment hands each index to one
  // thread, and a thread stops when its index reaches the number of jobs. The jobs vector is
  // complete before the threads start and is only read by them.
  std::atomic<size_t> next{0};
  std::mutex mu;
  auto worker = [&] {
    for (size_t i; (i = next++) < jobs.size();) {
      auto [s, k] = jobs[i];
      // The surface is dropped at once and only its time is kept, so a thread holds one finished
      // raster at a time however many jobs there are. The drawing runs outside the lock; the mutex
      // guards just the insertion into the map.
      FinishedRaster r = RasterWorkers::make({s, static_cast<int>(RasterCache::bucket(scales[k]))});
      cairo_surface_destroy(r.surface);
      std::lock_guard<std::mutex> lock(mu);
      millis[{s, k}] = r.milliseconds;
    }
  };
  // A third of the cores, from 1 to 4: 8 cores give 2 threads, 32 give 4. With 2 cores, or when
  // the count is unknown and reported as 0, the division gives 0 and the clamp raises it to 1.
  int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 3, 1, 4);
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
  // After the joins no thread touches millis any more, which is why the code below reads it
  // without the lock.
  for (auto& t : pool) t.join();

  std::cout << "\npictures per room (rasterized one at a time; time is the sum on one core, " << threads
            << " run at once; bytes of the rasters):\n"
            << "  room    pictures   scale 1.0 ms / MiB   scale 1.5 ms / MiB   scale 2.0 ms / MiB   slowest at 1.5\n";
  std::vector<std::pair<double, const Symbol*>> slow;
  for (auto& row : rows) {
    std::cout << "  " << std::left << std::setw(8) << row.name << std::right << std::setw(8) << row.pictures.size();
    for (int k = 0; k < 3; ++k) {
      // The time is what the workers measured, while the bytes are computed from the picture and
      // its bucket, as the surfaces are gone by now. A pair that was not rasterized adds to
      // neither sum.
      double t = 0, bytes = 0;
      for (auto* s : row.pictures) {
        auto it = millis.find({s, k});
        if (it == millis.end()) continue;
        t += it->second;
        bytes += rasterBytes({s, static_cast<int>(RasterCache::bucket(scales[k]))});
      }
      std::cout << std::setw(13) << (quick && k == 2 ? "-" : fixed(t, 0)) << " / " << std::setw(5) << mib(bytes);
    }
    // Index 1 is scale 1.5, the scale the targets speak of. It is present in quick runs too, so
    // this column and the list of slow pictures are filled in both modes.
    const Symbol* worst = nullptr;
    double w = 0;
    for (auto* s : row.pictures)
      if (millis.count({s, 1}) && millis[{s, 1}] > w) {
        w = millis[{s, 1}];
        worst = s;
      }
    std::cout << "   " << (worst ? fixed(w, 0) + " ms " + worst->id : "") << "\n";
    for (auto* s : row.pictures)
      if (millis.count({s, 1})) slow.push_back({millis[{s, 1}], s});
  }
  // Sorting through reverse iterators puts the slowest first. The listing below and the early
  // break in the second timing both rely on this order.
  std::sort(slow.rbegin(), slow.rend());
  int over = 0;
  for (auto& [t, s] : slow) over += t > 60;
  std::cout << "  pictures over 60 ms at scale 1.5 with " << threads << " at once: " << over;
  for (size_t i = 0; i < slow.size() && i < 5 && slow[i].first > 60; ++i)
    std::cout << (i ? ", " : ": ") << slow[i].second->id << " " << fixed(slow[i].first, 0) << " ms";
  std::cout << "\n";
  // The target is for one core: the slowest, timed again alone, best of three (a shared machine's runs vary).
  std::vector<std::pair<double, const Symbol*>> alone;
  for (auto& [t, s] : slow) {
    // Since the list descends, the first picture at 40 ms or less ends the search. The bound is
    // lower than the 60 ms target so that a picture which came out somewhat faster in the pool
    // than it does alone is still timed again.
    if (t <= 40) break;
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      FinishedRaster r = RasterWorkers::make({s, static_cast<int>(RasterCache::bucket(1.5))});
      cairo_surface_destroy(r.surface);
      best = std::min(best, r.milliseconds);
    }
    alone.push_back({best, s});
  }
  // Sorted anew, since the times taken alone may rank the pictures differently from the pooled
  // ones.
  std::sort(alone.rbegin(), alone.rend());
  int overAlone = 0;
  for (auto& [t, s] : alone) overAlone += t > 60;
  std::cout << "  pictures over 60 ms at scale 1.5 on one core (those over 40 above, alone, best of 3): " << overAlone
            << " (target 0)" << (alone.empty() ? "" : "; slowest");
  for (size_t i = 0; i < alone.size() && i < 5; ++i)
    std::cout << (i ? ", " : " ") << alone[i].second->id << " " << fixed(alone[i].first, 0) << " ms";
  std::cout << "\n";
}

// What the window keeps around room f (the plan) and how long the workers take to make it, until the queue is empty.
void warmUp(const Library& lib, const std::filesystem::path& data) {
  std::cout << "\nwhat the window keeps rasterized (the screen, the views it opens, the screens within reach) and the "
               "warm-up until the workers' queue is empty:\n";
  RunOptions opt;
  opt.dataDir = data;
  HitMasks none;
  GameRun run(lib, none, std::make_unique<RecordingSound>(), std::make_unique<SystemBrowser>(false), opt);
  run.scene().tick();
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    double scale = Letterbox::fit(lib, w, h).scale;
    PicturesInReach screens(lib);
    for (const char* room : {"menuz", "f", "a", "j"}) {
      // As the window plans it for that screen.
      run.scene().root().gotoAndStop(room);
      run.scene().afterAction();
      // The two references below point into this object, so it has to stay alive until the line is
      // printed.
      ScreensInReach reach = run.scene().screensInReach();
      const auto& frames = reach.rootFrames;
      const auto& views = reach.views;
      RasterPlan plan = planRasters(screens.plan(reach), scale, lib.stageWidth, lib.stageHeight);
      // Masks and workers are made anew for each screen, so nothing prepared for the previous one
      // shortens this warm-up. The workers are given the masks and are declared after them, so
      // they are destroyed first.
      HitMasks masks;
      RasterWorkers workers(3, masks);
      auto t0 = clk::now();
      workers.want(plan.rasters, plan.masks);
      size_t bytes = 0;
      auto take = [&] {
        for (auto& r : workers.collect()) {
          // Stride times height counts the padding of the rows as well. A surface of 50 rows with
          // a stride of 400 bytes adds 20000.
          bytes += static_cast<size_t>(cairo_image_surface_get_stride(r.surface)) *
                   static_cast<size_t>(cairo_image_surface_get_height(r.surface));
          cairo_surface_destroy(r.surface);
        }
      };
      // Collects while the workers run, so that finished surfaces are freed along the way instead
      // of piling up. The sleep keeps this thread from spinning; it can add about a millisecond to
      // the measured time.
      while (!workers.idle()) {
        take();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      // A raster may be finished between the last collect in the loop and the check that finds the
      // workers idle. Without this call its bytes would be missing and its surface never freed.
      take();
      std::cout << "  " << w << "x" << h << " around " << std::left << std::setw(6) << room << std::right
                << frames.size() << " screens, " << views.size() << " views, " << plan.rasters.size() << " pictures, "
                << plan.masks.size() << " masks: " << mib(bytes) << " MiB made in " << fixed(ms(clk::now() - t0), 0)
                << " ms on 3 workers; budget " << mib(plan.budget) << " MiB\n";
    }
  }
}

// How much of each dry room moves by itself: the share of the stage's pixels that differ, at some tick of 2.6 s
// (83 ticks, each drawn), from the room's first picture, and on average from one tick to the next.
void ambientLife(const Library& lib, const std::filesystem::path& data) {
  RasterCache rasters;
  HitMasks hits(rasterHitMask);
  CairoCompositor renderer(lib, rasters);
  std::cout << "\nambient life: pixels that change in 2.6 s in each dry room (cairo, 1280x720)\n";
  // The guard room and the river stair twice: as a new game finds them, and with their torches burning.
  struct Row {
    const char* room;
    std::vector<const char*> lit;
  };
  for (const Row& row : {Row{"a", {}}, {"b", {}}, {"c", {}}, {"d", {}}, {"e", {}}, {"f", {}}, {"g", {}},
                         {"g", {"dark1"}}, {"h", {}}, {"i", {}}, {"i", {"torch1", "torch2"}}}) {
    RunOptions opt;
    // The number of lit keys is part of the folder's name, giving "g0" and "g1", "i0" and "i2", so
    // the second visit to a room doesn't start from the save of the first.
    opt.dataDir = data / (std::string(row.room) + std::to_string(row.lit.size()));
    GameRun run(lib, hits, std::make_unique<RecordingSound>(), std::make_unique<SystemBrowser>(false), opt);
    for (int i = 0; i < 100; ++i) run.scene().tick();
    run.scene().root().gotoAndStop("run");
    // The torches are written after the game has entered "run" and before the jump to the room, so
    // the room finds them burning when it is shown and doesn't change during the measurement
    // because of them.
    for (const char* key : row.lit) run.game().record().write(key, 2.0);
    run.scene().root().gotoAndStop(row.room);
    run.scene().afterAction();
    for (int i = 0; i < 16; ++i) run.scene().tick();  // past the room's fade-in
    auto draw = [&](std::vector<unsigned>& px) {
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 720);
      cairo_t* cr = cairo_create(s);
      renderer.draw(cr, buildDisplayList(run.scene()), 1280, 720);
      cairo_destroy(cr);
      // Cairo requires a flush before the pixels are read directly. The stride is in bytes and is
      // divided by 4 to index whole pixels. In RGB24 the top byte of a pixel is unused, so it is
      // masked off; otherwise it could make equal colours compare as different.
      cairo_surface_flush(s);
      auto* d = reinterpret_cast<const unsigned*>(cairo_image_surface_get_data(s));
      int stride = cairo_image_surface_get_stride(s) / 4;
      px.resize(1280 * 720);
      for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) px[static_cast<size_t>(y * 1280 + x)] = d[y * stride + x] & 0xffffff;
      cairo_surface_destroy(s);
    };
    std::vector<unsigned> first, prev, now;
    draw(first);
    prev = first;
    // A mark stays once set: a pixel that changes and later returns to its first colour still
    // counts as one that moved. If 9216 of the 921600 pixels were marked, the share would be 1.00
    // %.
    std::vector<char> ever(first.size(), 0);
    double stepSum = 0;
    for (int t = 0; t < 83; ++t) {
      run.scene().tick();
      draw(now);
      long step = 0;
      for (size_t p = 0; p < now.size(); ++p) {
        if (now[p] != first[p]) ever[p] = 1;
        step += now[p] != prev[p];
      }
      stepSum += static_cast<double>(step) / static_cast<double>(now.size());
      // Makes this picture the one to compare with next and hands the old buffer to the next draw,
      // which overwrites all of it.
      std::swap(prev, now);
    }
    double share = static_cast<double>(std::count(ever.begin(), ever.end(), 1)) / static_cast<double>(ever.size());
    std::cout << "  room " << row.room << (row.lit.empty() ? "" : " (torches burning)") << ": " << fixed(100 * share, 2)
              << " % of the pixels change, "
              << fixed(100 * stepSum / 83, 3) << " % from one tick to the next on average\n";
  }
}

// Writes a game script to a file in dir and returns its path. The stream is closed when the
// function returns, so the script is complete before a game is started with it. The rooms alone
// take 21 * 32 = 672 ticks; views add 16 each, taken from the labels of the root's child named
// "zooms".
std::string walkScript(const Library& lib, const std::filesystem::path& dir) {
  auto file = dir / "walk.st";
  std::ofstream out(file);
  out << "tick 100\n";
  for (const char* r : kRooms) out << "show " << r << "\ntick 32\n";
  for (auto& p : lib.root->children)
    if (p.name == "zooms" && p.symbol)
      for (auto& [label, frame] : p.symbol->labels) out << "view " << label << "\ntick 16\n";
  out << "show f\ntick 16\n";
  return file.string();
}

void windowFigures(const Library& lib, const std::string& after, const std::string& before, bool quick) {
  TempDir dir("scripts");
  std::string walk = walkScript(lib, dir.path());
  {
    // Each of these streams is a temporary, closed at the end of its statement, so the scripts are
    // fully written before the first run reads them.
    std::ofstream(dir.path() / "menu.st") << "tick 420\n";
    std::ofstream(dir.path() / "still.st") << "tick 100\ntap playBtn1\ntick 8\ntap startBtn2\ntick 520\n";
    // A tap on nothing in the still courtyard (a ripple of 12 ticks) at tick 308; the air alarm of the last ten
    // seconds of a dive, from tick 1067 on (the air runs out at 1387).
    std::ofstream(dir.path() / "ripple.st") << "tick 100\ntap playBtn1\ntick 8\ntap startBtn2\ntick 200\ndown 640 60\nup\ntick 100\n";
    std::ofstream(dir.path() / "alarm.st") << "tick 100\ntap playBtn1\ntick 8\ntap startBtn2\nshow j\ntick 1270\n";
  }
  struct Renderer {
    std::string name;
    std::vector<std::string> env;
  };
  // This build's default where there is no GPU render node is SDL's software renderer; main's is GL (here Mesa's
  // llvmpipe, a software rasterizer).
  bool gpu = false;
  // With the error code passed in, a machine without /dev/dri gives an empty listing instead of an
  // exception. The result changes only the printed name: the default entry sets no
  // SDL_RENDER_DRIVER in either case.
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    gpu |= e.path().filename().string().rfind("renderD", 0) == 0;
  std::vector<Renderer> renderers{{gpu ? "default (GPU)" : "default (software: no GPU here)", {}}};
  if (!quick) renderers.push_back({"opengl", {"SDL_RENDER_DRIVER=opengl"}});
  std::vector<Renderer> beforeRenderers{{"default (opengl)", {}}};
  if (!quick) beforeRenderers.push_back({"software", {"SDL_RENDER_DRIVER=software"}});

  std::cout << "\nthe window under Xvfb (this build; figures from its --stats):\n";
  for (auto& r : renderers) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2560, 1440}}) {
      if (quick && w == 2560) continue;
      WindowRun run = runWindow(after, w, h, {"--script", walk}, r.env);
      if (run.figures.empty()) {
        std::cout << "  walk " << w << "x" << h << " " << r.name << ": failed (" << run.status << ")\n" << run.error;
        continue;
      }
      // 0 means that there is no target for this size, and the text then leaves it out, as for
      // 2560x1440.
      double target = w == 1280 ? 150 : w == 1920 ? 250 : 0;
      std::cout << "  walk through every room and view, " << w << "x" << h << " " << r.name << ": peak RSS "
                << fixed(run.get("peak-rss-mib")) << " MiB" << (target ? " (target <= " + fixed(target, 0) + ")" : "")
                << ", late ticks " << run.get("late-after-change") << " on " << run.get("screen-changes")
                << " screen changes (target 0; " << run.get("late-ticks") << " late in all), worst iteration "
                << fixed(run.get("worst-iteration-ms")) << " ms, textures " << fixed(run.get("textures-mib"))
                << " MiB of a " << fixed(run.get("budget-mib")) << " MiB budget, evicted " << run.get("evicted")
                << ", masks made on the spot " << run.get("masks-on-the-spot") << " (target 0)\n";
    }
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
      // The statistics start after the boot and the taps, so only the steady state counts. The
      // menu script leaves 420 - 260 = 160 ticks, about 5 s at 32 a second; the still room has 628
      // ticks in its script and leaves 328, about 10 s.
      WindowRun menu = runWindow(after, w, h, {"--script", (dir.path() / "menu.st").string(), "--stats-from", "260"}, r.env);
      WindowRun still = runWindow(after, w, h, {"--script", (dir.path() / "still.st").string(), "--stats-from", "300"}, r.env);
      if (!menu.figures.empty())
        std::cout << "  menu " << w << "x" << h << " " << r.name << ": " << fixed(menu.get("cpu%")) << " % of a core"
                  << (w == 1920 ? " (target < 15)" : "") << ", " << fixed(menu.get("wakeups/s")) << " wake-ups/s, "
                  << fixed(menu.get("presents") / menu.get("seconds")) << " presents/s, "
                  << fixed(menu.get("repainted-mpx") / std::max(1.0, menu.get("presents")), 3) << " Mpx per present\n";
      // A still room may present nothing at all, so the divisor is at least 1. With 2.4 Mpx
      // repainted over 80 presents the last figure is 30000 px.
      if (!still.figures.empty())
        std::cout << "  still room f " << w << "x" << h << " " << r.name << ": " << still.get("presents") << " presents in "
                  << fixed(still.get("seconds")) << " s (target: one per step of its ambient life, 8 a second, or "
                  << "counter change, 0 between), "
                  << fixed(still.get("wakeups/s")) << " wake-ups/s (target < 40), " << fixed(still.get("cpu%"))
                  << " % of a core, " << fixed(still.get("repainted-mpx") * 1e6 / std::max(1.0, still.get("presents")), 0)
                  << " px per present\n";
      // Both starting points sit at the effect. The ripple's tap comes at tick 308, just after
      // 300. The alarm has begun by 1070, and its script ends near tick 1378, before the air runs
      // out.
      WindowRun ripple = runWindow(after, w, h, {"--script", (dir.path() / "ripple.st").string(), "--stats-from", "300"}, r.env);
      WindowRun alarm = runWindow(after, w, h, {"--script", (dir.path() / "alarm.st").string(), "--stats-from", "1070"}, r.env);
      if (!ripple.figures.empty())
        std::cout << "  effects " << w << "x" << h << " " << r.name << ": a ripple in the still courtyard, "
                  << ripple.get("presents") << " presents in " << fixed(ripple.get("seconds"))
                  << " s (target: its 12 ticks and the counter's changes), "
                  << fixed(ripple.get("repainted-mpx") * 1e6 / std::max(1.0, ripple.get("presents")), 0)
                  << " px per present\n";
      if (!alarm.figures.empty())
        std::cout << "  effects " << w << "x" << h << " " << r.name << ": the air alarm, "
                  << fixed(alarm.get("presents") / alarm.get("seconds")) << " presents/s, "
                  << fixed(alarm.get("repainted-mpx") / std::max(1.0, alarm.get("presents")), 3) << " Mpx per present, "
                  << fixed(alarm.get("cpu%")) << " % of a core, late ticks " << alarm.get("late-ticks") << "\n";
    }
  }
  rasterBufferFaults(walk, after, before, quick ? 1 : 2);
  // Before and after alike, measured from outside: the menu for 160 and 480 ticks, the difference of the two.
  std::cout << "\nthe menu measured from outside (wait4 of the game under Xvfb; 480-tick run minus 160-tick run):\n";
  // Start-up and shutdown cost about the same in both runs, so subtracting the short one leaves
  // the 320 ticks in between, some 10 s of menu. With no --before binary its path is empty and
  // that pass is skipped.
  for (auto [label, bin] : {std::pair<std::string, std::string>{"before", before}, {"after", after}}) {
    if (bin.empty()) continue;
    for (auto& r : label == "before" ? beforeRenderers : renderers) {
      for (auto [w, h] : {std::pair{1280, 720}}) {
        ChildUsage u[2];
        int ticks[2] = {160, 480};
        for (int k = 0; k < 2; ++k) {
          TempDir data("menu");
          std::vector<std::string> argv{"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 " + std::to_string(w) + "x" + std::to_string(h) + "x24",
                                        "/usr/bin/env", "SDL_AUDIODRIVER=dummy"};
          // These assignments must come before the path of /usr/bin/time, because env takes the
          // first argument without an equals sign as the command to run. As time is started inside
          // xvfb-run, it measures the game and not the X server.
          for (auto& e : r.env) argv.push_back(e);
          for (auto& a : std::vector<std::string>{"/usr/bin/time", "-f", "%e %U %S %M %w", "-o", (data.path() / "time").string(), bin,
                                                 "--data-dir", (data.path() / "d").string(), "--quit-after", std::to_string(ticks[k])})
            argv.push_back(a);
          runMeasured(argv);
          std::ifstream t(data.path() / "time");
          double e = 0, us = 0, sy = 0, rss = 0, vol = 0;
          // Read in the order of the format above: elapsed, user and kernel seconds, peak memory
          // in KiB, voluntary context switches.
          t >> e >> us >> sy >> rss >> vol;
          u[k] = {0, rss / 1024, us + sy, e, static_cast<long>(vol)};
        }
        double secs = u[1].seconds - u[0].seconds;
        // If the runs take 6 s and 16 s and use 1.5 s and 2.5 s of CPU, this gives 100 * 1.0 / 10
        // = 10.0 % of a core. The peak memory is that of the long run, not a difference.
        std::cout << "  " << label << " " << r.name << " " << w << "x" << h << ": "
                  << fixed(100 * (u[1].cpuSeconds - u[0].cpuSeconds) / secs) << " % of a core, "
                  << fixed((u[1].voluntarySwitches - u[0].voluntarySwitches) / secs, 0)
                  << " voluntary context switches/s (all threads), peak RSS " << fixed(u[1].peakMiB) << " MiB\n";
      }
    }
  }
}

}  // namespace

// Reads the options, loads the content and runs the sections in a fixed order. The headless
// allocation figures come first in every mode, and the narrower modes return early after their own
// part. An option that needs a value but stands last matches no branch, so it ends in the usage
// text and status 2, like an unknown one.
int main(int argc, char** argv) {
  std::string content = ST_CONTENT_DIR, before, after = ST_GAME_BINARY;
  bool quick = false, allocsOnly = false, windowAllocsOnly = false, rastersOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) content = argv[++i];
    else if (a == "--before" && i + 1 < argc) before = argv[++i];
    else if (a == "--after" && i + 1 < argc) after = argv[++i];
    else if (a == "--quick") quick = true;
    else if (a == "--allocs") allocsOnly = true;
    else if (a == "--window-allocs") windowAllocsOnly = true;
    else if (a == "--rasters") rastersOnly = true;
    else {
      std::cerr << "usage: bench [--content DIR] [--before BINARY] [--after BINARY] [--quick] [--allocs | "
                   "--window-allocs | --rasters]\n";
      return 2;
    }
  }
  auto lib = loadLibrary(content);
  // The fonts are registered before the first section, since the sections that follow rasterize
  // pictures in this process.
  registerFonts(lib->fonts);
  allocationFigures(*lib);
  if (allocsOnly) return 0;
  if (windowAllocsOnly) {
    bench::windowAllocations(after, before, ST_ALLOC_COUNTER, quick);
    return 0;
  }
  if (rastersOnly) {
    rasterPostProcessing(*lib, quick);
    TempDir dir("scripts");
    rasterBufferFaults(walkScript(*lib, dir.path()), after, before, quick ? 1 : 2);
    return 0;
  }
  {
    // Separate subfolders keep the second game from finding the save that the first one left.
    TempDir data("data");
    startUpAndCairo(*lib, data.path() / "a");
    ticksAndCommits(*lib, data.path() / "b");
  }
  roomRows(*lib, quick);
  rasterPostProcessing(*lib, quick);
  {
    TempDir data("life");
    ambientLife(*lib, data.path());
  }
  {
    TempDir data("plan");
    warmUp(*lib, data.path());
  }
  windowFigures(*lib, after, before, quick);
  bench::windowRows(after, before, ST_ALLOC_COUNTER, ST_SCENARIO_DIR, {std::begin(kRooms), std::end(kRooms)}, quick);
  // Covers this process alone; the games it started are not in it. Linux reports ru_maxrss in KiB,
  // so dividing by 1024 gives MiB.
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::cout << "\nbench process: peak " << fixed(ru.ru_maxrss / 1024.0) << " MiB resident\n";
  return 0;
}
