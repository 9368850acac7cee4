#include "alloc_figures.h"

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "alloc_counter.h"
#include "bench.h"
#include "game/automation.h"
#include "game/game_run.h"
#include "platform/cairo/raster_cache.h"
#include "platform/display_list.h"

using namespace st;

namespace bench {
namespace {

struct Case {
  const char* name;
  const char* setup;  // a script that brings the game there
  int warmTicks;      // ticks before counting (buffers reach their size)
  int ticks;          // ticks counted
  bool still;         // the target is zero
};

// The start of a new game: room f, its fade-in over.
#define ST_NEW_GAME "tick 100\ntap playBtn1\ntick 8\ntap startBtn2\ntick 40\n"

const Case kCases[] = {
    {"room f, its ambient life stepping", ST_NEW_GAME, 64, 256, true},
    {"a view open over room f (its life stopped)", ST_NEW_GAME "view chest1\ntick 40\n", 64, 256, true},
    {"a bone held over room f (lifted, its shadow beneath)", ST_NEW_GAME "down bones.bone1\nmove 500 300\ntick 20\n", 64,
     256, true},
    {"flooded room k (the air meter counting)", ST_NEW_GAME "show k\ntick 40\n", 64, 256, true},
    {"the menu (its rain)", "tick 300\n", 64, 256, true},
    // A room changed by its arrow: the fade, then the crossfade from the last frame. The same walk is made once
    // before, so that buffers that keep their size have it.
    {"a fade and crossfade, room f to e", ST_NEW_GAME
     "tap @leftArrowBtn_234.btn1\ntick 40\ntap @rightArrow_221.btn1\ntick 40\ntap @leftArrowBtn_234.btn1\n", 0, 18,
     false},
};

std::string perTick(const allocs::Count& c, int ticks) {
  std::ostringstream o;
  o << std::fixed << std::setprecision(2) << double(c.calls) / ticks << " allocations, " << double(c.bytes) / ticks
    << " bytes";
  return o.str();
}

// A headless game in a data folder of its own, its output kept, as each figure's run needs (the game copies its
// options).
struct Headless {
  explicit Headless(const Library& lib) : automation(lib, hits, nullptr, options(), out, err) {}
  RunOptions options() {
    RunOptions opt;
    opt.dataDir = data.path();
    return opt;
  }
  TempDir data{"allocs"};
  HitMasks hits{rasterHitMask};
  std::ostringstream out, err;
  Automation automation;  // last: it takes the members above
};

}  // namespace

void allocationFigures(const Library& lib) {
  std::cout << "\nheap allocations per tick, headless (the tick, then the tick and the display list a backend "
               "draws from):\n";
  for (const Case& c : kCases) {
    Headless run(lib);
    Automation& automation = run.automation;
    std::istringstream script(c.setup);
    if (int status = automation.run(script)) {
      std::cout << "  " << c.name << ": the set-up script failed (" << status << "): " << run.err.str() << run.out.str();
      continue;
    }
    Scene& scene = automation.current().scene();
    const SaveRecord& record = automation.current().game().record();
    DisplayList list;
    // Each tick counted alone, by whether it changed the record (and so committed it, durably: the elapsed
    // time does once a second) or not.
    struct Split {
      allocs::Count quiet, commits;
      int quietTicks = 0, commitTicks = 0;
      std::string text() const {
        std::ostringstream o;
        o << perTick(quiet, std::max(quietTicks, 1)) << " on the " << quietTicks << " ticks that commit nothing";
        if (commitTicks)
          o << "; " << perTick(commits, commitTicks) << " on the " << commitTicks << " that commit the record";
        return o.str();
      }
    };
    auto measure = [&](int ticks, bool withList) {
      Split split;
      for (int i = 0; i < ticks; ++i) {
        auto revision = record.revision();
        allocs::start();
        scene.tick();
        if (withList) {
          buildDisplayList(scene, list);
          volatile unsigned long long sig = list.signature();
          (void)sig;
        }
        allocs::Count c = allocs::stop();
        bool committed = record.revision() != revision;
        (committed ? split.commits : split.quiet).calls += c.calls;
        (committed ? split.commits : split.quiet).bytes += c.bytes;
        ++(committed ? split.commitTicks : split.quietTicks);
      }
      return split;
    };
    if (!c.still) {
      // The tick after the tap builds the new room; what follows is the fade and the crossfade.
      measure(2, true);
      std::cout << "  " << c.name << ", the " << c.ticks << " ticks after the new room's, with the display list: "
                << measure(c.ticks, true).text() << "\n";
      continue;
    }
    measure(c.warmTicks, true);
    Split tick = measure(c.ticks, false);
    Split both = measure(c.ticks, true);
    std::cout << "  " << c.name << ":\n    tick alone " << tick.text() << "\n    with the display list "
              << both.text() << " (target 0)\n";
  }
  // A script played a step (a tick) at a time, as the window plays one, while it waits out a `tick N` line in room
  // f: the runner's own step and the tick it runs, commits included.
  {
    Headless run(lib);
    Automation& automation = run.automation;
    std::istringstream script(ST_NEW_GAME "tick 1000\n");
    automation.begin(script);
    for (int i = 0; i < 148 + 64; ++i) automation.step();  // the set-up's ticks, then warm
    const SaveRecord& record = automation.current().game().record();
    allocs::Count all;
    const int steps = 1000 - 64 - 8;
    int commits = 0;
    for (int i = 0; i < steps; ++i) {
      auto revision = record.revision();
      allocs::start();
      automation.step();
      allocs::Count c = allocs::stop();
      all.calls += c.calls;
      all.bytes += c.bytes;
      commits += record.revision() != revision;
    }
    std::cout << "  a script stepped a tick at a time (as the window plays it), waiting in room f: " << perTick(all, steps)
              << " a step over " << steps << " steps, " << commits << " of them commits (target 0)\n";
  }
}

}  // namespace bench
