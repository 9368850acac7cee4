// The window's compositor on SDL's software renderer (an off-screen surface, no window): a frame painted a band at
// a time across several calls, and frames that repaint only what changed over a cached background, give exactly
// the pixels of one full repaint.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <fstream>
#include <sstream>

#include "fixture.h"
#include "game/game_run.h"
#include "platform/cairo/cairo_compositor.h"
#include "platform/cairo/raster_cache.h"
#include "platform/cairo/raster_workers.h"
#include "platform/sdl/sdl_compositor.h"

namespace st {
namespace {

// A software renderer drawing into a surface of ours: given to the compositor as its output (`direct`), frames are
// drawn into it as into a window's image (our own blend included); not given, into a target texture.
struct Offscreen {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  std::unique_ptr<SdlCompositor> compositor;  // null if SDL could not make the surface or the renderer
  Offscreen(const Library& lib, int w, int h, bool direct)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, direct ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {
    if (!renderer) return;
    compositor = std::make_unique<SdlCompositor>(lib, renderer, direct ? surface : nullptr);
    compositor->resize(w, h);
  }
  ~Offscreen() {
    compositor.reset();  // its textures belong to the renderer
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

// The largest difference of any channel of any pixel between two PNG files.
int largestDifference(const std::string& a, const std::string& b) {
  cairo_surface_t* x = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* y = cairo_image_surface_create_from_png(b.c_str());
  int w = cairo_image_surface_get_width(x), h = cairo_image_surface_get_height(x);
  int most = w == cairo_image_surface_get_width(y) && h == cairo_image_surface_get_height(y) ? 0 : 256;
  for (int r = 0; r < h && most < 256; ++r) {
    const unsigned char* p = cairo_image_surface_get_data(x) + r * cairo_image_surface_get_stride(x);
    const unsigned char* q = cairo_image_surface_get_data(y) + r * cairo_image_surface_get_stride(y);
    for (int i = 0; i < w * 4; ++i)
      if (i % 4 != 3) most = std::max(most, std::abs(p[i] - q[i]));
  }
  cairo_surface_destroy(x);
  cairo_surface_destroy(y);
  return most;
}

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
    if (item.isText() || item.isShape()) continue;
    RasterKey key{item.symbol, static_cast<int>(RasterCache::bucket(c.letterbox().scale * item.rasterScale))};
    if (!c.pictures().has(key)) c.pictures().add(RasterWorkers::make(key));
  }
}

class SdlCompositorTest : public ::testing::TestWithParam<bool> {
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

TEST_P(SdlCompositorTest, AFramePaintedBandByBandIsShownWholeAndEqualsOnePaintedAtOnce) {
  constexpr int W = 960, H = 540;
  Offscreen a(*lib, W, H, GetParam()), b(*lib, W, H, GetParam());
  ASSERT_TRUE(a.compositor && b.compositor) << SDL_GetError();
  SdlCompositor &whole = *a.compositor, &banded = *b.compositor;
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

TEST_P(SdlCompositorTest, RepaintingWhatChangedOverTheCachedBackgroundGivesTheFullRepaintsPixels) {
  constexpr int W = 1280, H = 720;
  Offscreen a(*lib, W, H, GetParam()), b(*lib, W, H, GetParam());
  ASSERT_TRUE(a.compositor && b.compositor) << SDL_GetError();
  SdlCompositor &full = *a.compositor, &partial = *b.compositor;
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

TEST_P(SdlCompositorTest, LosingTheTargetWhilePaintingRepaintsEverythingNext) {
  constexpr int W = 640, H = 360;
  Offscreen a(*lib, W, H, GetParam());
  ASSERT_TRUE(a.compositor) << SDL_GetError();
  SdlCompositor& c = *a.compositor;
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

// Our own blend and SDL's differ only in rounding (SDL's divides by 256, a few levels over several layers): the
// menu drawn both ways, rain, torches and all.
TEST_F(SdlCompositorTest, DrawnIntoTheOutputByOurBlendItLooksAsSdlDrawsIt) {
  constexpr int W = 1280, H = 720;
  Offscreen ours(*lib, W, H, true), sdls(*lib, W, H, false);
  ASSERT_TRUE(ours.compositor && sdls.compositor) << SDL_GetError();
  SdlCompositor *a = ours.compositor.get(), *b = sdls.compositor.get();
  DisplayList list = buildDisplayList(run->scene());
  supply(*a, list);
  supply(*b, list);
  ASSERT_TRUE(a->frame(list).presented);
  ASSERT_TRUE(b->frame(list).presented);
  auto dir = test::tempDir("compositor-blend");
  std::string x = (dir / "ours.png").string(), y = (dir / "sdl.png").string();
  ASSERT_TRUE(a->writePng(x) && b->writePng(y));
  EXPECT_LE(largestDifference(x, y), 8);
  std::filesystem::remove_all(dir);
}

// The presentation's shapes over the menu: drawn by SDL as cairo draws them (the headless screenshots); shapes
// that stay as they were present nothing, and a pulsing edge is repainted.
TEST_P(SdlCompositorTest, EffectShapesLookAsTheScreenshotsDrawThemAndRepaintOnlyWhenTheyChange) {
  constexpr int W = 1280, H = 720;
  Offscreen a(*lib, W, H, GetParam());
  ASSERT_TRUE(a.compositor) << SDL_GetError();
  SdlCompositor& c = *a.compositor;
  auto withShapes = [&](double edgeAlpha) {
    DisplayList list = buildDisplayList(run->scene());
    list.items.push_back(DrawItem::of({Shape::Kind::Glow, {500, 300, 200, 120}, 0x000000, 0}, 0.6));
    list.items.push_back(DrawItem::of({Shape::Kind::Ring, {100, 100, 120, 120}, 0xfff3d6, 6}, 0.75));
    list.items.push_back(DrawItem::of({Shape::Kind::Fill, {900, 50, 200, 100}, 0x2040c0, 0}, 0.5));
    list.items.push_back(DrawItem::of({Shape::Kind::ScreenEdge, drawnArea(*lib), 0xc81008, 120}, edgeAlpha));
    return list;
  };
  DisplayList list = withShapes(0.6);
  supply(c, list);
  c.invalidate();
  ASSERT_TRUE(c.frame(list).presented);
  auto dir = test::tempDir("compositor-shapes");
  std::string sdl = (dir / "sdl.png").string(), shot = (dir / "cairo.png").string();
  ASSERT_TRUE(c.writePng(sdl));
  RasterCache rasters;
  CairoCompositor cairo(*lib, rasters);
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_t* cr = cairo_create(surf);
  cairo.draw(cr, list, W, H);
  cairo_destroy(cr);
  ASSERT_EQ(cairo_surface_write_to_png(surf, shot.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surf);
  // Pixel by pixel the two renderers' antialiasing and gradients differ by a few levels; a missing or misplaced
  // shape differs by far more over its whole area.
  cairo_surface_t* x = cairo_image_surface_create_from_png(sdl.c_str());
  cairo_surface_t* y = cairo_image_surface_create_from_png(shot.c_str());
  double sum = 0;
  long far = 0, n = 0;
  for (int r = 0; r < H; ++r) {
    const unsigned char* p = cairo_image_surface_get_data(x) + r * cairo_image_surface_get_stride(x);
    const unsigned char* q = cairo_image_surface_get_data(y) + r * cairo_image_surface_get_stride(y);
    for (int i = 0; i < W * 4; ++i) {
      if (i % 4 == 3) continue;
      int d = std::abs(p[i] - q[i]);
      sum += d;
      far += d > 24;
      ++n;
    }
  }
  cairo_surface_destroy(x);
  cairo_surface_destroy(y);
  std::filesystem::remove_all(dir);
  EXPECT_LT(sum / n, 2.0);
  EXPECT_LT(double(far) / n, 0.005);
  // The same frame again presents nothing; the edge a little stronger is repainted (its four bands meet at the
  // corners, so the damage is the whole window: the still drawings beneath come from the cached background).
  EXPECT_FALSE(c.frame(withShapes(0.6)).presented);
  FrameStats pulse = c.frame(withShapes(0.7));
  while (c.painting()) pulse.repaintedPixels += c.resume().repaintedPixels;
  EXPECT_GT(pulse.repaintedPixels, 0);
}

INSTANTIATE_TEST_SUITE_P(IntoATargetTextureOrTheOutputItself, SdlCompositorTest, ::testing::Bool());

}  // namespace
}  // namespace st
