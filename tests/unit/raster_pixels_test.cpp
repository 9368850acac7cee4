// What the workers do to librsvg's pixels (raster_pixels.*, RasterWorkers::make) against the plain per-pixel
// rule, and the pool their buffers come from: a buffer given out again is clear, and one still drawn from is
// never given out.
#include <gtest/gtest.h>

#include <random>

#include "platform/cairo/pixel_pool.h"
#include "platform/cairo/raster_cache.h"
#include "platform/cairo/raster_pixels.h"
#include "platform/cairo/raster_workers.h"
#include "platform/display_list.h"
#include "platform/drawing_rules.h"

namespace st {
namespace {

// The rule, pixel by pixel, as plainly as it can be written.
std::uint32_t straightByDivision(std::uint32_t px) {
  std::uint32_t a = px >> 24;
  // A clear pixel has no colour to recover, and dividing by its alpha would be a division by zero.
  if (a == 0) return 0;
  // Adding half the alpha rounds to the nearest value: channel 64 at alpha 128 gives (16320 + 64)
  // / 128 = 128. The cap matters only for a channel above its alpha.
  auto un = [&](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | un((px >> 16) & 255) << 16 | un((px >> 8) & 255) << 8 | un(px & 255);
}

// What the plain rule says of one image. The box drawn keeps its default when no pixel has any
// alpha, and the test reads a width of 0 as that case.
struct Expected {
  std::vector<std::uint32_t> straight;  // w x h, no padding
  PixelBox drawn;
  bool opaque = true, uniform = true;
};

Expected byRule(const std::vector<std::uint32_t>& px, int w, int h, int stride) {
  Expected e;
  // The box starts inside out, so the first drawn pixel sets all four sides, and r still at -1
  // afterwards means there was none. Drawn columns 2 and 5 give l = 2, r = 5 and a width of 4.
  int l = w, r = -1, t = h, b = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = px[static_cast<size_t>(y * stride + x)];
      e.straight.push_back(straightByDivision(p));
      if (p >> 24) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
      e.opaque &= (p >> 24) == 255;
    }
  // Compared after straightening, as this is the form in which a raster is kept.
  for (std::uint32_t s : e.straight) e.uniform &= s == e.straight[0];
  if (r >= 0) e.drawn = {l, t, r - l + 1, b - t + 1};
  return e;
}

// The range is cut at the image's edge: at a width of 50 and tiles of 16, the fourth tile covers
// only columns 48 and 49.
unsigned char tileByRule(const std::uint32_t* px, int w, int h, int stride, int tx, int ty, int tile) {
  bool any = false, all = true;
  for (int y = ty * tile; y < std::min(h, (ty + 1) * tile); ++y)
    for (int x = tx * tile; x < std::min(w, (tx + 1) * tile); ++x) {
      std::uint32_t a = px[y * stride + x] >> 24;
      any |= a != 0;
      all &= a == 255;
    }
  // Opaque has to be asked first, because a fully opaque tile also has some alpha and would
  // otherwise count as mixed.
  return all ? FinishedRaster::Opaque : any ? FinishedRaster::Mixed : FinishedRaster::Empty;
}

// A premultiplied pixel: alpha 0, 255 or between, colour at most alpha.
std::uint32_t randomPixel(std::mt19937& rng, int kind) {
  // The last case gives 1 to 254, so it never overlaps the clear and opaque kinds.
  std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
  auto c = [&] { return a ? rng() % (a + 1) : 0; };
  return a << 24 | c() << 16 | c() << 8 | c();
}

// Builds images in six patterns and five shapes, runs the fast pass on each, and compares its
// survey, pixels, kept part and tiles with the slow rule above.
TEST(RasterPixels, OnePassSurveyAndTilesMatchThePlainRuleOnSeededImages) {
  std::mt19937 rng(20270104);
  struct Shape {
    int w, h, pad;
    const char* what;
  };
  const Shape shapes[] = {{1, 1, 0, "one pixel"}, {37, 5, 3, "rows padded"}, {16, 16, 0, "one tile"},
                          {50, 33, 7, "tiles cut short"}, {3, 70, 1, "tall"}};
  for (const Shape& sh : shapes)
    for (int pattern = 0; pattern < 6; ++pattern)
      for (int seed = 0; seed < 8; ++seed) {
        SCOPED_TRACE(std::string(sh.what) + ", pattern " + std::to_string(pattern) + ", seed " + std::to_string(seed));
        int stride = sh.w + sh.pad;
        // The filler lets the test notice a pass that strays beyond a row's width: it would upset
        // the survey if read, and is checked to be intact afterwards.
        std::vector<std::uint32_t> px(static_cast<size_t>(stride * sh.h), 0xdeadbeef);  // padding is never read
        // Partly transparent, so the single-colour pattern also needs straightening.
        std::uint32_t one = randomPixel(rng, 2);
        for (int y = 0; y < sh.h; ++y)
          for (int x = 0; x < sh.w; ++x) {
            // The margin is the left quarter, the top third and the last two columns. At 37 by 5
            // that leaves columns 9 to 34 and rows 1 to 4; at 1 by 1 it leaves nothing.
            bool margin = x < sh.w / 4 || y < sh.h / 3 || x > sh.w - 3;
            int kind = pattern == 0   ? 0                                            // nothing drawn
                       : pattern == 1 ? 1                                            // opaque
                       : pattern == 2 ? (margin ? 0 : 1)                             // opaque amid margins
                       : pattern == 3 ? (margin ? 0 : static_cast<int>(rng() % 3))  // mixed amid margins
                       : pattern == 4 ? static_cast<int>(rng() % 3)                  // anything anywhere
                                      : -1;                                          // one colour all over
            px[static_cast<size_t>(y * stride + x)] = kind < 0 ? one : randomPixel(rng, kind);
          }
        Expected e = byRule(px, sh.w, sh.h, stride);
        // The pass rewrites px in place, so a copy is kept to name the original pixel in a
        // failure.
        std::vector<std::uint32_t> before = px;
        PixelSurvey s = surveyAndStraighten(px.data(), sh.w, sh.h, stride);
        EXPECT_EQ(s.opaque, e.opaque);
        EXPECT_EQ(s.uniform, e.uniform);
        EXPECT_EQ(s.first, e.straight[0]);
        EXPECT_EQ(s.drawn.x, e.drawn.x);
        EXPECT_EQ(s.drawn.y, e.drawn.y);
        EXPECT_EQ(s.drawn.w, e.drawn.w);
        EXPECT_EQ(s.drawn.h, e.drawn.h);
        // The two sides are indexed differently: px by its stride, the expected pixels by the
        // width alone.
        for (int y = 0; y < sh.h; ++y)
          for (int x = 0; x < sh.w; ++x)
            ASSERT_EQ(px[static_cast<size_t>(y * stride + x)], e.straight[static_cast<size_t>(y * sh.w + x)])
                << "pixel " << x << "," << y << " was " << std::hex << before[static_cast<size_t>(y * stride + x)];
        for (int y = 0; y < sh.h; ++y)
          for (int x = sh.w; x < stride; ++x) ASSERT_EQ(px[static_cast<size_t>(y * stride + x)], 0xdeadbeefu);

        // The part kept: what is drawn when that saves a tenth, else all; nothing drawn keeps a corner pixel.
        PixelBox keep = keptPart(s, sh.w, sh.h);
        PixelBox want = e.drawn.w == 0 ? PixelBox{0, 0, 1, 1} : e.drawn;
        // Whole numbers avoid rounding at the limit. For an image of 100 pixels, a drawn box of 90
        // keeps everything (900 >= 900), while one of 89 is cut out.
        if (static_cast<long long>(want.w) * want.h * 10 >= static_cast<long long>(sh.w) * sh.h * 9)
          want = {0, 0, sh.w, sh.h};
        EXPECT_EQ(std::tie(keep.x, keep.y, keep.w, keep.h), std::tie(want.x, want.y, want.w, want.h));

        // The part is not copied: it points into the full image and so goes on using the full
        // stride.
        const std::uint32_t* part = px.data() + keep.y * stride + keep.x;
        int tilesX = 0, tilesY = 0;
        std::vector<unsigned char> tiles;
        classifyTiles(part, keep.w, keep.h, stride, FinishedRaster::kTile, tilesX, tilesY, tiles);
        // Rounded up, so a short last tile still counts: 50 pixels make 65 / 16 = 4 tiles.
        ASSERT_EQ(tilesX, (keep.w + 15) / 16);
        ASSERT_EQ(tilesY, (keep.h + 15) / 16);
        for (int ty = 0; ty < tilesY; ++ty)
          for (int tx = 0; tx < tilesX; ++tx)
            EXPECT_EQ(tiles[static_cast<size_t>(ty * tilesX + tx)],
                      tileByRule(part, keep.w, keep.h, stride, tx, ty, FinishedRaster::kTile))
                << "tile " << tx << "," << ty;
      }
}

TEST(RasterPixels, EveryPremultipliedValueIsMadeStraightExactly) {
  // Goes through each channel value possible at each alpha, 32896 pairs in all.
  for (std::uint32_t a = 0; a < 256; ++a)
    for (std::uint32_t c = 0; c <= a; ++c) {
      // The channels hold c, a - c and c / 2. None exceeds the alpha, so the pixel is validly
      // premultiplied, and their differing values would mostly reveal channels that were swapped.
      std::uint32_t px = a << 24 | c << 16 | (a - c) << 8 | c / 2;
      ASSERT_EQ(straightPixel(px), straightByDivision(px)) << "alpha " << a << ", channel " << c;
    }
}

TEST(RasterPixels, MadeRastersAreLibrsvgsPixelsStraightenedAndCutEvenFromReusedBuffers) {
  static std::unique_ptr<Library> lib = loadLibrary(ST_CONTENT_DIR);
  registerFonts(lib->fonts);
  ScreenPictures screens(*lib);
  // Pictures of every kind in one room and around it: backgrounds (opaque), items (cut), fades (uniform).
  std::vector<const Symbol*> pictures = screens.onFrame(*lib->root->frameOfLabel("f"));
  ASSERT_GT(pictures.size(), 20u);
  int cut = 0, uniform = 0, opaque = 0;
  // The shared pool may have served other tests already, so only the growth of this figure is
  // judged.
  const auto reusedBefore = PixelPool::shared().figures().reused;
  for (int round = 0; round < 2; ++round)  // the second round draws into buffers the first gave back
    for (const Symbol* s : pictures) {
      SCOPED_TRACE(s->id + " round " + std::to_string(round));
      RasterKey key{s, static_cast<int>(RasterCache::bucket(0.75))};
      cairo_surface_t* fresh = RasterCache::rasterize(*s, drawing::bucketScale(key.bucket));
      int w = cairo_image_surface_get_width(fresh), h = cairo_image_surface_get_height(fresh);
      // The stride comes in bytes; divided by four it counts pixels, which is what byRule expects.
      int stride = cairo_image_surface_get_stride(fresh) / 4;
      auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(fresh));
      // The pixels are copied and the result holds its own, so the surface can be destroyed right
      // after.
      Expected e = byRule(std::vector<std::uint32_t>(data, data + static_cast<size_t>(stride) * h), w, h, stride);
      cairo_surface_destroy(fresh);

      // The same picture made by the workers' path. The test owns the returned surface, and
      // destroying it at the end of the pass is what lets the second round reuse its buffer.
      FinishedRaster r = RasterWorkers::make(key);
      ASSERT_NE(r.surface, nullptr);
      EXPECT_EQ(r.fullW, w);
      EXPECT_EQ(r.fullH, h);
      EXPECT_EQ(r.opaque, e.opaque);
      EXPECT_EQ(r.uniform, e.uniform);
      auto* got = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(r.surface));
      int gw = cairo_image_surface_get_width(r.surface), gh = cairo_image_surface_get_height(r.surface);
      int gs = cairo_image_surface_get_stride(r.surface) / 4;
      // A picture of one colour is kept as a single pixel, while fullW and fullH still tell its
      // real size.
      if (r.uniform) {
        EXPECT_EQ(gw * gh, 1);
        EXPECT_EQ(got[0], e.straight[0]);
        // Counted in the first round only, so each picture is counted once.
        uniform += round == 0;
      } else {
        EXPECT_EQ(r.tilesX, (gw + 15) / 16);
        EXPECT_EQ(r.tilesY, (gh + 15) / 16);
        cut += round == 0 && (gw != w || gh != h);
        opaque += round == 0 && r.opaque;
        // Pixel x,y of the part lies at x + r.x, y + r.y of the whole picture.
        for (int y = 0; y < gh; ++y)
          for (int x = 0; x < gw; ++x)
            ASSERT_EQ(got[y * gs + x], e.straight[static_cast<size_t>((y + r.y) * w + x + r.x)])
                << "pixel " << x << "," << y << " of the part at " << r.x << "," << r.y;
        // Around the part, nothing was drawn.
        int drawnPixels = 0;
        for (std::uint32_t p : e.straight) drawnPixels += (p >> 24) != 0;
        int inPart = 0;
        for (int y = 0; y < gh; ++y)
          for (int x = 0; x < gw; ++x) inPart += (got[y * gs + x] >> 24) != 0;
        // The pixels inside the part were just found equal to the rule's, so equal counts of drawn
        // pixels mean none was lost outside it.
        EXPECT_EQ(inPart, drawnPixels);
      }
      cairo_surface_destroy(r.surface);
    }
  EXPECT_GT(PixelPool::shared().figures().reused, reusedBefore + pictures.size() / 2);
  EXPECT_GT(cut, 0);
  EXPECT_GT(opaque, 0);
  EXPECT_GT(uniform + cut + opaque, 2);
}

TEST(PixelPool, GivesBuffersOutAgainClearedAndOnlyOnceNothingDrawsFromThem) {
  // Room for 1 MiB, small enough for the last step of the test to overfill it. A pool of its own
  // starts with its figures at zero.
  PixelPool pool(size_t(1) << 20);
  auto fill = [](cairo_surface_t* s, std::uint32_t v) {
    auto* p = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    int n = cairo_image_surface_get_stride(s) / 4 * cairo_image_surface_get_height(s);
    std::fill(p, p + n, v);
  };
  auto allZero = [](cairo_surface_t* s) {
    auto* p = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    int n = cairo_image_surface_get_stride(s) / 4 * cairo_image_surface_get_height(s);
    return std::all_of(p, p + n, [](std::uint32_t v) { return v == 0; });
  };
  cairo_surface_t* foreign = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  EXPECT_THROW(PixelPool::part(foreign, 0, 0, 4, 4), std::invalid_argument) << "nothing would keep its pixels";
  cairo_surface_destroy(foreign);
  cairo_surface_t* a = pool.take(100, 50);
  EXPECT_TRUE(allZero(a));
  // Marks the buffer, so that a later clearing can be told from memory that merely happened to be
  // zero.
  fill(a, 0xffff00ff);
  // A part of it outlives the whole: the pixels stay lent out.
  cairo_surface_t* part = PixelPool::part(a, 10, 5, 20, 20);
  cairo_surface_destroy(a);
  // The part still refers to the buffer, so destroying the whole gives nothing back yet.
  EXPECT_EQ(pool.figures().keptBytes, 0u);
  cairo_surface_t* b = pool.take(100, 50);
  EXPECT_EQ(pool.figures().reused, 0u) << "a buffer still drawn from was given out";
  EXPECT_EQ(*reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(part)), 0xffff00ffu);
  // The last user is gone, and the buffer returns with its full 100 x 4 x 50 = 20000 bytes. b is
  // still held, so it adds nothing.
  cairo_surface_destroy(part);
  EXPECT_EQ(pool.figures().keptBytes, 100u * 4 * 50);
  // Given out again, cleared; a much smaller one gets a buffer of its own.
  cairo_surface_t* small = pool.take(10, 10);
  EXPECT_EQ(pool.figures().reused, 0u);
  // Needs 90 x 4 x 50 = 18000 bytes, which the waiting buffer of 20000 can hold with little waste;
  // the 10 by 10 surface needs only 400.
  cairo_surface_t* again = pool.take(90, 50);
  EXPECT_EQ(pool.figures().reused, 1u);
  EXPECT_TRUE(allZero(again));
  EXPECT_EQ(cairo_image_surface_get_width(again), 90);
  for (cairo_surface_t* s : {b, small, again}) cairo_surface_destroy(s);
  // No more is kept than the pool's room: the oldest go first.
  std::vector<cairo_surface_t*> many;
  // All eight are held at once, so none can reuse another's buffer. Together they come to about 2
  // MiB, twice the pool's room.
  for (int i = 0; i < 8; ++i) many.push_back(pool.take(256, 256 + i));  // 256 KiB each and a little
  for (cairo_surface_t* s : many) cairo_surface_destroy(s);
  EXPECT_LE(pool.figures().keptBytes, size_t(1) << 20);
  // The lower limit rules out a pool that empties itself when full. Three of these buffers fit in
  // 1 MiB and four do not, as each is at least 256 KiB and most are larger.
  EXPECT_GT(pool.figures().keptBytes, size_t(1) << 19);
}

}  // namespace
}  // namespace st
