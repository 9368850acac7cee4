// The window's compositor on SDL's software renderer (an off-screen surface, no window): a frame painted a band at
// a time across several calls, and frames that repaint only what changed over a cached background, give exactly
// the pixels of one full repaint.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <sstream>

#include "fixture.h"
#include "game/game_run.h"
#include "platform/cairo/raster_cache.h"
#include "platform/cairo/raster_workers.h"
#include "platform/sdl/sdl_compositor.h"

namespace st {
namespace {

struct Offscreen {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  Offscreen(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
  ~Offscreen() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

std::string pixels(SdlCompositor& c, const std::string& name) {
  auto file = test::tempDir("compositor") / (name + ".png");
  EXPECT_TRUE(c.writePng(file.string()));
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::filesystem::remove_all(file.parent_path());
  return s.str();
}

// Gives the compositor every raster the list draws, at its scale (made here, as the workers make them), without
// drawing a frame.
void supply(SdlCompositor& c, const DisplayList& list) {
  for (const DrawItem& item : list.items) {
    if (item.isText()) continue;
    RasterKey key{item.symbol, static_cast<int>(RasterCache::bucket(c.letterbox().scale * item.rasterScale))};
    if (!c.pictures().has(key)) c.pictures().add(RasterWorkers::make(key));
  }
}

class SdlCompositorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = loadLibrary(ST_CONTENT_DIR);
    opt.dataDir = test::tempDir("compositor-run");
    run = std::make_unique<GameRun>(*lib, hits, std::make_unique<RecordingSound>(),
                                    std::make_unique<SystemBrowser>(false), opt);
    // The menu with its buttons revealed: rain, torches and lightning move over still drawings.
    for (int i = 0; i < 120; ++i) run->scene().tick();
    ASSERT_EQ(run->scene().root().currentLabel(), "menuz");
  }
  void TearDown() override {
    run.reset();
    std::filesystem::remove_all(opt.dataDir);
  }
  std::unique_ptr<Library> lib;
  HitMasks hits{rasterHitMask};
  RunOptions opt;
  std::unique_ptr<GameRun> run;
};

TEST_F(SdlCompositorTest, AFramePaintedBandByBandIsShownWholeAndEqualsOnePaintedAtOnce) {
  constexpr int W = 960, H = 540;
  Offscreen a(W, H), b(W, H);
  ASSERT_TRUE(a.renderer && b.renderer) << SDL_GetError();
  SdlCompositor whole(*lib, a.renderer), banded(*lib, b.renderer);
  whole.resize(W, H);
  banded.resize(W, H);
  DisplayList list = buildDisplayList(run->scene());
  supply(whole, list);
  supply(banded, list);
  whole.invalidate();
  ASSERT_TRUE(whole.frame(list).presented);

  banded.invalidate();
  unsigned long long presents = banded.presents();
  auto past = SdlCompositor::Clock::now() - std::chrono::seconds(1);
  FrameStats first = banded.frame(list, false, past);
  EXPECT_TRUE(first.painting);
  EXPECT_FALSE(first.presented);
  int calls = 1;
  long long painted = first.repaintedPixels;
  while (banded.painting()) {
    EXPECT_EQ(banded.presents(), presents) << "presented before the whole frame was painted";
    FrameStats s = banded.resume(past);
    painted += s.repaintedPixels;
    ++calls;
    ASSERT_LT(calls, 100);
  }
  EXPECT_EQ(banded.presents(), presents + 1);
  EXPECT_GT(calls, 2);
  EXPECT_EQ(painted, static_cast<long long>(W) * H);
  EXPECT_TRUE(pixels(whole, "whole") == pixels(banded, "banded")) << "the pictures differ";
}

TEST_F(SdlCompositorTest, RepaintingWhatChangedOverTheCachedBackgroundGivesTheFullRepaintsPixels) {
  constexpr int W = 1280, H = 720;
  Offscreen a(W, H), b(W, H);
  ASSERT_TRUE(a.renderer && b.renderer) << SDL_GetError();
  SdlCompositor full(*lib, a.renderer), partial(*lib, b.renderer);
  full.resize(W, H);
  partial.resize(W, H);
  long long partialPixels = 0;
  for (int tick = 0; tick < 12; ++tick) {
    run->scene().tick();
    DisplayList list = buildDisplayList(run->scene());
    supply(full, list);
    supply(partial, list);
    full.invalidate();
    full.frame(list);
    // Painted in bands too on every other tick.
    auto deadline = tick % 2 ? SdlCompositor::Clock::now() - std::chrono::seconds(1) : SdlCompositor::Clock::time_point::max();
    FrameStats s = partial.frame(list, false, deadline);
    partialPixels += s.repaintedPixels;
    while (partial.painting()) partialPixels += partial.resume(deadline).repaintedPixels;
    ASSERT_TRUE(pixels(full, "full") == pixels(partial, "partial")) << "the pictures differ at tick " << tick;
  }
  EXPECT_GT(partialPixels, 0);
}

TEST_F(SdlCompositorTest, LosingTheTargetWhilePaintingRepaintsEverythingNext) {
  constexpr int W = 640, H = 360;
  Offscreen a(W, H);
  ASSERT_TRUE(a.renderer) << SDL_GetError();
  SdlCompositor c(*lib, a.renderer);
  c.resize(W, H);
  DisplayList list = buildDisplayList(run->scene());
  supply(c, list);
  c.invalidate();
  auto past = SdlCompositor::Clock::now() - std::chrono::seconds(1);
  c.frame(list, false, past);
  ASSERT_TRUE(c.painting());
  c.invalidate();
  while (c.painting()) c.resume(past);
  // The same list again: had the loss been forgotten, nothing would differ and nothing would be painted.
  FrameStats again = c.frame(list);
  EXPECT_EQ(again.repaintedPixels, static_cast<long long>(W) * H);
}

}  // namespace
}  // namespace st
