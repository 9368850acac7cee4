// The window's notice that progress is not being saved: the store says why in each case it stops saving, and the
// window draws it over the game only inside its band (above the stage where the window has room, else along the
// stage's top edge, above every control), the reason for a while, then a small mark, and nothing once it saves.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cairo.h>

#include <filesystem>
#include <memory>

#include "fixture.h"
#include "game/game_run.h"
#include "platform/cairo/raster_cache.h"
#include "platform/cairo/raster_workers.h"
#include "platform/memory_medium.h"
#include "platform/sdl/saving_notice.h"
#include "platform/sdl/sdl_compositor.h"
#include "platform/store.h"

namespace st {
namespace {

TEST(SavingNotice, TheStoreSaysWhyItIsNotSavingInEachCase) {
  {  // another copy of the game holds the data directory
    auto dir = test::tempDir("notice-lock");
    Store first(dir, [](const std::string&) {});
    first.open("saveData").write("po", "k");
    first.commit();
    EXPECT_EQ(first.notSaving(), "");
    Store second(dir, [](const std::string&) {});
    second.open("saveData");
    EXPECT_NE(second.notSaving().find("another copy"), std::string::npos) << second.notSaving();
    std::filesystem::remove_all(dir);
  }
  {  // the record cannot be read
    auto medium = std::make_unique<MemoryMedium>();
    medium->unreadable = "Permission denied";
    Store store(std::move(medium), [](const std::string&) {});
    store.open("saveData");
    EXPECT_NE(store.notSaving().find("could not be read"), std::string::npos) << store.notSaving();
  }
  {  // a commit fails, then one succeeds
    auto medium = std::make_unique<MemoryMedium>();
    MemoryMedium& held = *medium;
    Store store(std::move(medium), [](const std::string&) {});
    SaveRecord& r = store.open("saveData");
    held.commitFailure = "No space left on device";
    r.write("po", "k");
    store.commit();
    EXPECT_NE(store.notSaving().find("save failed"), std::string::npos) << store.notSaving();
    held.commitFailure.clear();
    r.write("po", "f");
    store.commit();
    EXPECT_EQ(store.notSaving(), "");
  }
}

// Every pixel of a w x h ARGB surface that differs between two renders, as the box around them.
struct Changed {
  long long count = 0;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

Changed difference(SDL_Surface* a, SDL_Surface* b) {
  Changed c;
  for (int y = 0; y < a->h; ++y) {
    auto* p = static_cast<const Uint32*>(a->pixels) + y * a->pitch / 4;
    auto* q = static_cast<const Uint32*>(b->pixels) + y * b->pitch / 4;
    for (int x = 0; x < a->w; ++x) {
      if ((p[x] & 0xffffff) == (q[x] & 0xffffff)) continue;
      ++c.count;
      c.x0 = std::min(c.x0, x), c.y0 = std::min(c.y0, y), c.x1 = std::max(c.x1, x), c.y1 = std::max(c.y1, y);
    }
  }
  return c;
}

TEST(SavingNotice, DrawnOnlyInItsBandAboveEveryControl) {
  auto lib = loadLibrary(ST_CONTENT_DIR);
  HitMasks hits{rasterHitMask};
  RunOptions opt;
  opt.dataDir = test::tempDir("notice-run");
  GameRun run(*lib, hits, std::make_unique<RecordingSound>(), std::make_unique<SystemBrowser>(false), opt);
  for (int i = 0; i < 120; ++i) run.scene().tick();
  ASSERT_EQ(run.scene().root().currentLabel(), "menuz");
  const DisplayList game = buildDisplayList(run.scene());

  struct Window {
    int w, h;
    bool inMargin;  // a window taller than 16:9 shows the notice above the stage
  };
  for (const Window win : {Window{1280, 720, false}, Window{1688, 780, false}, Window{1024, 768, true}}) {
    SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
    // The same game drawn by three compositors: alone, with the reason, with the mark that follows it.
    auto draw = [&](const std::string& why, long long tick) {
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, win.w, win.h, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
      {
        SdlCompositor compositor(*lib, renderer, surface);
        compositor.resize(win.w, win.h);
        DisplayList list = game;
        SavingNotice notice(*lib);
        notice.addTo(list, why, win.w, win.h, 0);
        if (tick) {  // the same notice, later
          list = game;
          notice.addTo(list, why, win.w, win.h, tick);
        }
        for (const DrawItem& item : list.items) {
          if (item.isText() || item.isShape()) continue;
          RasterKey key{item.symbol, static_cast<int>(RasterCache::bucket(compositor.letterbox().scale * item.rasterScale))};
          if (!compositor.pictures().has(key)) compositor.pictures().add(RasterWorkers::make(key));
        }
        compositor.invalidate();
        compositor.frame(list);
      }
      SDL_DestroyRenderer(renderer);
      return surface;
    };
    SDL_Surface* alone = draw("", 0);
    SDL_Surface* silent = draw("", SavingNotice::kReasonTicks + 1);
    SDL_Surface* reason = draw("the last save failed", 0);
    SDL_Surface* mark = draw("the last save failed", SavingNotice::kReasonTicks + 1);
    const Letterbox box = Letterbox::fit(*lib, win.w, win.h);
    // Where the stage's controls may begin: below the top 22 units (the up arrows' hit circles end there).
    const double controlsFrom = box.oy + 22 * box.scale;

    EXPECT_EQ(difference(alone, silent).count, 0) << "a notice while saving";
    const Changed r = difference(alone, reason), m = difference(alone, mark);
    EXPECT_GT(r.count, 2000) << "the reason is not drawn";
    EXPECT_GT(m.count, 300) << "the mark is not drawn";
    EXPECT_LT(m.count, r.count / 3) << "the mark is not smaller than the reason";
    for (const Changed* c : {&r, &m}) {
      EXPECT_LT(c->y1, controlsFrom) << "the notice reaches down to y " << c->y1;
      if (win.inMargin) {
        EXPECT_LT(c->y1, box.oy) << "the window has room above the stage";
      }
      EXPECT_GT(c->x0, box.ox + 200 * box.scale) << "the notice stays clear of the stage's corners";
      EXPECT_LT(c->x1, box.ox + 1080 * box.scale);
    }
    // Its letters in the page's ink (#f3e4c4), not in a stand-in colour.
    long long inked = 0;
    for (int y = 0; y < reason->h; ++y)
      for (int x = 0; x < reason->w; ++x) {
        Uint32 px = static_cast<const Uint32*>(reason->pixels)[y * reason->pitch / 4 + x];
        inked += std::abs(int(px >> 16 & 255) - 0xf3) <= 4 && std::abs(int(px >> 8 & 255) - 0xe4) <= 4 &&
                 std::abs(int(px & 255) - 0xc4) <= 4;
      }
    EXPECT_GT(inked, 50) << "the notice's letters are not in its ink";
    for (SDL_Surface* s : {alone, silent, reason, mark}) SDL_FreeSurface(s);
  }
  std::filesystem::remove_all(opt.dataDir);
}

}  // namespace
}  // namespace st
