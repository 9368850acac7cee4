// The menu as the player sees it: its three buttons are not drawn before their reveal and are drawn after it.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "game/game_run.h"
#include "platform/cairo/cairo_compositor.h"

namespace st {
namespace {

// Draws the scene off screen before and after the buttons' reveal and compares the two pictures
// inside each button's rectangle. A Picture owns its cairo surface, renders one display list into
// it at 1280 by 720, and frees it when it goes out of scope. The first picture has to be taken
// before the further ticks, because both are drawn from the same running scene.
struct Picture {
  cairo_surface_t* s;
  explicit Picture(CairoCompositor& r, const Scene& scene) : s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 720)) {
    cairo_t* cr = cairo_create(s);
    r.draw(cr, buildDisplayList(scene), 1280, 720);
    cairo_destroy(cr);
    cairo_surface_flush(s);
  }
  ~Picture() { cairo_surface_destroy(s); }
  // Mean difference per channel (0-255) between two pictures inside a stage rectangle.
  double differs(const Picture& o, const Rect& r) const {
    unsigned char* a = cairo_image_surface_get_data(s);
    unsigned char* b = cairo_image_surface_get_data(o.s);
    int stride = cairo_image_surface_get_stride(s);
    double sum = 0;
    long n = 0;
    // Edges are cut to whole pixels, so a rectangle from 10.6 to 20.9 covers 10 to 19. Nothing
    // clips it to the surface, so it must lie within the stage.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x)
        for (int c = 0; c < 3; ++c, ++n) sum += std::abs(a[y * stride + x * 4 + c] - b[y * stride + x * 4 + c]);
    // An empty rectangle counts as no difference, which fails the test's threshold.
    return n ? sum / n : 0;
  }
};

TEST(MenuScreenshot, TheThreeButtonsAppearWithTheirReveal) {
  auto lib = loadLibrary(ST_CONTENT_DIR);
  registerFonts(lib->fonts);
  RasterCache rasters;
  HitMasks hits(rasterHitMask);
  CairoCompositor renderer(*lib, rasters);
  RunOptions opt;
  opt.dataDir = test::tempDir("menu");
  GameRun run(*lib, hits, std::make_unique<RecordingSound>(), std::make_unique<SystemBrowser>(false), opt);
  for (int i = 0; i < 78; ++i) run.scene().tick();
  ASSERT_EQ(run.scene().root().currentLabel(), "menuz");
  Picture before(renderer, run.scene());
  for (int i = 0; i < 40; ++i) run.scene().tick();
  Picture after(renderer, run.scene());
  for (const char* name : {"playBtn1", "newGameBtn", "moreGamesBtn1"}) {
    DisplayObject* b = run.scene().root().child(name);
    ASSERT_TRUE(b) << name;
    EXPECT_GT(before.differs(after, b->stageBounds()), 20.0) << name << " is not drawn after its reveal";
  }
  std::filesystem::remove_all(opt.dataDir);
}

}  // namespace
}  // namespace st
