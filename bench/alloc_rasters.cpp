/*
 * Measures two costs of making rasters and prints them to standard output. For the first, the
 * calling thread times a bare rasterization of a picture and then the full RasterWorkers::make of
 * the same picture, and the difference of the sums is the share spent after drawing. For the
 * second, whole game binaries run as child processes under a virtual X server; /usr/bin/time
 * writes its counts to a file in a temporary folder, which is parsed once the child is done.
 */
#include "alloc_rasters.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "bench.h"
#include "platform/cairo/raster_cache.h"
#include "platform/cairo/raster_workers.h"
#include "platform/display_list.h"
#include "platform/drawing_rules.h"

using namespace st;

namespace bench {
namespace {
std::string fixed(double v, int digits = 1) {
  std::ostringstream o;
  o << std::fixed << std::setprecision(digits) << v;
  return o.str();
}
}  // namespace

void rasterPostProcessing(const Library& lib, bool quick) {
  ScreenPictures screens(lib);
  std::vector<const Symbol*> pictures = screens.all();
  // The scale is turned into its integer bucket once. The bare drawing gets bucketScale of it and
  // make gets the bucket itself, so both timings are for the same raster size.
  const int bucket = static_cast<int>(RasterCache::bucket(1.5));
  const int rounds = quick ? 2 : 3;
  // Best of a few rounds for each picture: librsvg alone (the raster handed back as it is), and the whole of
  // make; the same pictures in the same order, one thread.
  double drawing = 0, whole = 0;
  for (const Symbol* s : pictures) {
    // The two minima are kept apart, so they may come from different rounds. 1e9 ms is above what
    // a drawing takes, so the first round replaces it.
    double bestDraw = 1e9, bestMake = 1e9;
    for (int i = 0; i < rounds; ++i) {
      auto t0 = clk::now();
      cairo_surface_destroy(RasterCache::rasterize(*s, drawing::bucketScale(bucket)));
      bestDraw = std::min(bestDraw, ms(clk::now() - t0));
      t0 = clk::now();
      FinishedRaster r = RasterWorkers::make({s, bucket});
      cairo_surface_destroy(r.surface);
      bestMake = std::min(bestMake, ms(clk::now() - t0));
    }
    drawing += bestDraw;
    whole += bestMake;
  }
  // With 1000 ms in make and 920 ms of drawing this is 100 * 80 / 1000 = 8 %. With no pictures the
  // total is 0 and the share is given as 0, not divided.
  double share = whole > 0 ? 100 * (whole - drawing) / whole : 0;
  std::cout << "\nRasterWorkers::make at scale 1.5, " << pictures.size() << " pictures on one thread (best of "
            << rounds << "): " << fixed(whole, 0) << " ms in all, librsvg alone " << fixed(drawing, 0)
            << " ms; post-processing " << fixed(share) << " % of make (target <= 10)\n";
}

void rasterBufferFaults(const std::string& walk, const std::string& after, const std::string& before, int runs) {
  std::cout << "\nthe walk through every room and view at 2560x1440, from outside (/usr/bin/time; runs alternate"
               " before and after):\n";
  struct Figures {
    double minor = 0, major = 0, sys = 0, user = 0, seconds = 0, rssMiB = 0;
  };
  // The extraction order below must follow the -f format: minor and major faults, kernel, user and
  // elapsed seconds, then peak memory in KiB. If the file can't be parsed, the remaining figures
  // stay 0. The game's data folder lies in this run's own temporary folder, so runs share no save.
  auto once = [&](const std::string& bin) {
    TempDir data("walk");
    std::vector<std::string> argv{"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 2560x1440x24", "/usr/bin/env",
                                  "SDL_AUDIODRIVER=dummy", "/usr/bin/time", "-f", "%R %F %S %U %e %M", "-o",
                                  (data.path() / "time").string(), bin, "--data-dir", (data.path() / "d").string(),
                                  "--window-size", "2560x1440", "--script", walk};
    runMeasured(argv);
    Figures f;
    std::ifstream t(data.path() / "time");
    t >> f.minor >> f.major >> f.sys >> f.user >> f.seconds >> f.rssMiB;
    f.rssMiB /= 1024;
    return f;
  };
  std::vector<std::pair<std::string, std::string>> builds;
  if (!before.empty()) builds.push_back({"before", before});
  builds.push_back({"after", after});
  std::map<std::string, std::vector<Figures>> got;
  for (int i = 0; i < runs; ++i)
    for (auto& [label, bin] : builds) got[label].push_back(once(bin));
  for (auto& [label, bin] : builds) {
    std::cout << "  " << label << ":";
    for (const Figures& f : got[label])
      std::cout << "  " << fixed(f.minor / 1e6, 2) << " M page faults (" << f.major << " major), " << fixed(f.sys)
                << " s of " << fixed(f.sys + f.user) << " s CPU in the kernel, " << fixed(f.seconds) << " s, peak "
                << fixed(f.rssMiB) << " MiB;";
    std::cout << "\n";
  }
  if (!before.empty() && !got["after"].empty()) {
    // The best run is the one with the fewest faults, minor and major together. Best runs of 6
    // million before and 1 million after give a ratio of 6.00.
    auto best = [](const std::vector<Figures>& v) {
      double b = 1e18;
      for (auto& f : v) b = std::min(b, f.minor + f.major);
      return b;
    };
    double ratio = best(got["after"]) > 0 ? best(got["before"]) / best(got["after"]) : 0;
    std::cout << "  page faults before / after (best runs): " << fixed(ratio, 2) << " (target >= 5)\n";
  }
}

}  // namespace bench
