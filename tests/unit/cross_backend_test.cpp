// The window's compositor (SDL's software renderer, drawing into a surface of ours as into a window's image) and
// the headless one (cairo) draw the same display lists alike: real screens of the game and a small fixture of
// texts in every alignment with shadows and a picture drawn smaller than its raster (a held button's look), at
// the window sizes players use, 1366x768 among them (a scale, 768/720, that was no whole number of raster steps).
#include <gtest/gtest.h>

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "fixture.h"
#include "game/automation.h"
#include "platform/cairo/cairo_compositor.h"
#include "platform/cairo/raster_cache.h"
#include "platform/cairo/raster_workers.h"
#include "platform/drawing_rules.h"
#include "platform/sdl/sdl_compositor.h"
#include "software_window.h"

namespace st {
namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {1688, 780}};  // and a 19.5:9 phone

// An output picture, XRGB (cairo's RGB24 and SDL's RGB888 are the same bytes).
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
};

Picture drawnByCairo(const Library& lib, const DisplayList& list, Size size) {
  RasterCache rasters;
  CairoCompositor compositor(lib, rasters);
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.w, size.h);
  cairo_t* cr = cairo_create(surf);
  compositor.draw(cr, list, size.w, size.h);
  cairo_destroy(cr);
  cairo_surface_flush(surf);
  Picture p{size.w, size.h, std::vector<uint32_t>(static_cast<size_t>(size.w) * size.h)};
  const unsigned char* data = cairo_image_surface_get_data(surf);
  int stride = cairo_image_surface_get_stride(surf);
  for (int y = 0; y < size.h; ++y)
    std::copy_n(reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride), size.w, &p.px[y * size.w]);
  cairo_surface_destroy(surf);
  return p;
}

// `direct`: into the surface as into a window's image (our own blend on), as the window does without a GPU; else
// through a target texture, as with a GPU renderer.
Picture drawnBySdl(const Library& lib, const DisplayList& list, Size size, bool direct) {
  Picture p{size.w, size.h, {}};
  test::SoftwareWindow window(size.w, size.h);
  if (!window.ok()) return p;
  {
    SdlCompositor compositor(lib, window.renderer(), direct ? window.surface() : nullptr);
    compositor.resize(size.w, size.h);
    // Every raster at its own scale, as the workers make them before a screen is shown.
    for (const DrawItem& item : list.items) {
      if (item.isText() || item.isShape()) continue;
      RasterKey key{item.symbol, drawing::rasterBucket(compositor.stageScale() * item.rasterScale)};
      if (!compositor.pictures().has(key)) compositor.pictures().add(RasterWorkers::make(key));
    }
    EXPECT_TRUE(compositor.frame(list).presented);
    p.px = window.pixels(direct);
  }
  return p;
}

// How far apart two pictures are: the mean difference of a channel (0-255) and the share of pixels with a channel
// more than kOver apart (antialiased edges and resampling differ by a few levels; a moved or missing drawing by
// far more).
struct Difference {
  double mean = 0, share = 0;
};
constexpr int kOver = 24;

Difference between(const Picture& a, const Picture& b) {
  Difference d;
  if (a.w != b.w || a.h != b.h || a.px.empty() || b.px.size() != a.px.size()) return {255, 1};
  double sum = 0;
  long over = 0;
  for (size_t i = 0; i < a.px.size(); ++i) {
    int most = 0;
    for (int shift : {0, 8, 16}) {
      int c = std::abs(int((a.px[i] >> shift) & 255) - int((b.px[i] >> shift) & 255));
      sum += c;
      most = std::max(most, c);
    }
    if (most > kOver) ++over;
  }
  d.mean = sum / (3.0 * a.px.size());
  d.share = double(over) / a.px.size();
  return d;
}

// What the backends may differ by: resampling and antialiasing, never a drawing misplaced (a text or its shadow
// a pixel off is 0.4 % of the fixture's pixels; alike, they differ on 0.06 % at most). Through a target texture
// SDL's own blend is a level or two off ours where many translucent layers meet (the drowned rooms' water), so
// its mean may be higher.
struct Limits {
  double meanDirect = 0.25, meanTexture = 2.5, share = 0.002;
};
// Quarter-turned pictures (the pipe wall's tiles) are drawn by SDL as textured triangles and by cairo as a
// turned pattern, whose edges fall a pixel apart: the view with the pipe wall is held to wider limits.
constexpr Limits kQuarterTurns{1.0, 2.5, 0.02};

void expectAlike(const Library& lib, const DisplayList& list, const std::string& what, Limits limits = {}) {
  for (Size size : kSizes) {
    Picture cairo = drawnByCairo(lib, list, size);
    for (bool direct : {true, false}) {
      Difference d = between(cairo, drawnBySdl(lib, list, size, direct));
      std::printf("%-22s %4dx%-4d %-7s mean %.3f/255, %.3f %% of pixels over %d\n", what.c_str(), size.w, size.h,
                  direct ? "direct" : "texture", d.mean, 100 * d.share, kOver);
      EXPECT_LT(d.mean, direct ? limits.meanDirect : limits.meanTexture)
          << what << " at " << size.w << "x" << size.h << (direct ? " direct" : " texture");
      EXPECT_LT(d.share, limits.share) << what << " at " << size.w << "x" << size.h << (direct ? " direct" : " texture");
    }
  }
}

class CrossBackend : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib_ = loadLibrary(ST_CONTENT_DIR).release();
    registerFonts(lib_->fonts);
  }
  static void TearDownTestSuite() {
    delete lib_;
    lib_ = nullptr;
  }
  static Library* lib_;
};
Library* CrossBackend::lib_ = nullptr;

TEST_F(CrossBackend, RealScreensLookAlike) {
  // The menu with its rain and revealed buttons, a dry room, a view over a room, a drowned room with the air meter.
  const struct {
    const char* what;
    const char* script;
    Limits limits;
  } screens[] = {
      {"menu", "tick 120\n", {}},
      {"room e", "show e\ntick 40\n", {}},
      {"view riverPuzzle", "show i\nview riverPuzzle\ntick 40\n", kQuarterTurns},
      {"room l", "show l\ntick 40\n", {}},
  };
  for (const auto& [what, script, limits] : screens) {
    RunOptions options;
    options.dataDir = test::tempDir("cross-backend");
    HitMasks hits(rasterHitMask);
    std::ostringstream out, err;
    Automation automation(*lib_, hits, nullptr, options, out, err);
    std::istringstream in(script);
    ASSERT_EQ(automation.run(in), 0) << what << ": " << err.str();
    expectAlike(*lib_, buildDisplayList(automation.current().scene()), what, limits);
    std::filesystem::remove_all(options.dataDir);
  }
}

// Texts of every alignment, with and without a shadow, over a light ground (so that a shadow shows), and a
// picture drawn at 0.94 of its raster, as a held control is.
TEST_F(CrossBackend, TextsOfEveryAlignmentAndAShrunkPictureLookAlike) {
  const Library& lib = *lib_;
  std::vector<std::unique_ptr<Symbol>> symbols;
  std::vector<std::string> texts;
  texts.reserve(16);
  DisplayList list;
  const Symbol* ground = nullptr;
  const Symbol* detailed = nullptr;
  for (const auto& [name, sym] : lib.symbols) {
    if (sym->kind != Symbol::Kind::Image) continue;
    if (!ground && sym->rect.w >= 1280 && sym->rect.h >= 720) ground = sym.get();
    if (!detailed && sym->rect.w >= 150 && sym->rect.w <= 400 && sym->rect.h >= 100) detailed = sym.get();
  }
  ASSERT_TRUE(ground && detailed);
  list.items.push_back({nullptr, ground, Affine{1, 0, 0, 1, -ground->rect.x, -ground->rect.y}, 1.0, nullptr, 1.0});
  const char* aligns[] = {"left", "center", "right"};
  const char* valigns[] = {"top", "middle", "bottom"};
  for (int i = 0; i < 9; ++i) {
    auto s = std::make_unique<Symbol>();
    s->kind = Symbol::Kind::Text;
    s->rect = {0, 0, 380, 120};
    s->fontSize = 26 + 4 * (i % 3);
    s->weight = i % 2 ? "bold" : "black";
    s->color = "#fff4d0";
    s->shadow = i == 4 ? "" : "#1a0e04";
    s->colorRgb = drawing::parseColour(s->color.c_str());
    s->shadowRgb = drawing::parseColour(s->shadow.c_str(), 0);
    s->align = aligns[i % 3];
    s->valign = valigns[i / 3];
    texts.push_back(std::string("Sunken ") + aligns[i % 3] + " " + valigns[i / 3]);
    double x = 20 + (i % 3) * 410, y = 40 + (i / 3) * 150;
    list.items.push_back({nullptr, s.get(), Affine{1, 0, 0, 1, x, y}, i == 7 ? 0.6 : 1.0, &texts.back(), 1.0});
    symbols.push_back(std::move(s));
  }
  // A held control: drawn at 0.94 of its raster's scale, about its centre.
  Point c = detailed->rect.centre();
  double k = DisplayObject::kPressedScale;
  list.items.push_back({nullptr, detailed, Affine{k, 0, 0, k, 900 - k * c.x, 560 - k * c.y}, 1.0, nullptr, 1.0});
  expectAlike(lib, list, "texts and a held look");
}

}  // namespace
}  // namespace st
