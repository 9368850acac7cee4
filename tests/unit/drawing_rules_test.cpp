// The drawing rules every compositor keeps (drawing_rules.h), on their own: what a change to one of them would
// change in every backend at once, where the cross-backend test sees the backends still agreeing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/content.h"
#include "platform/drawing_rules.h"

namespace st {
namespace {

using namespace drawing;

// The claim the bucket's step is chosen for: at any window's scale, a picture drawn at its own bucket is copied
// one texel per pixel (at 1366x768, steps of 1/128 left a full-stage picture five pixels off and resampled).
TEST(DrawingRules, APictureAtItsOwnBucketIsCopiedAtAnyScale) {
  std::mt19937_64 rng(20270104);
  std::uniform_real_distribution<double> scaleOf(0.25, 4.0), unit(0.0, 1.0);
  auto copied = [](double scale, double x, double y, double w, double h) {
    RasterSize r = rasterSize(w, h, bucketScale(rasterBucket(scale)));
    return texelPerPixel({scale, 0, 0, scale, 37.3, -11.6}, {x, y, w, h}, r.w, r.h);
  };
  // The window sizes players use, with the stage's background and the widest margins a window shows.
  for (double scale : {1.0, 768.0 / 720, 900.0 / 720, 1080.0 / 720, 1440.0 / 720, 780.0 / 720})
    for (double w : {1280.0, 2048.0, 173.4})
      EXPECT_TRUE(copied(scale, -3.5, 0, w, 720)) << "scale " << scale << ", " << w << " units wide";
  for (int i = 0; i < 5000; ++i) {
    double scale = scaleOf(rng);
    double most = std::min<double>(kMaxRasterSide, kMaxRasterSide / scale);  // units, and pixels unclamped
    double w = 1 + unit(rng) * (most - 1), h = 1 + unit(rng) * (most - 1);
    ASSERT_TRUE(copied(scale, unit(rng) * 500, unit(rng) * 500, w, h))
        << "scale " << scale << ", " << w << " x " << h << " units";
  }
}

TEST(DrawingRules, OnlyARasterDrawnAtItsOwnSizeUnturnedIsCopied) {
  const Rect box{10, 20, 300, 200};
  const struct {
    const char* what;
    Affine m;
    int texW, texH;
    bool copied;
  } cases[] = {
      {"at its size", {1, 0, 0, 1, 0.4, 0.6}, 300, 200, true},
      {"a pixel over on each axis", {1, 0, 0, 1, 0, 0}, 301, 199, true},
      {"a held look (0.94: 18 pixels smaller)", {0.94, 0, 0, 0.94, 0, 0}, 300, 200, false},
      {"two pixels over", {1, 0, 0, 1, 0, 0}, 302, 200, false},
      {"mirrored", {-1, 0, 0, 1, 400, 0}, 300, 200, false},
      {"upside down", {1, 0, 0, -1, 0, 400}, 300, 200, false},
      {"a quarter turn", {0, 1, -1, 0, 400, 0}, 300, 200, false},
  };
  for (const auto& c : cases) EXPECT_EQ(texelPerPixel(c.m, box, c.texW, c.texH), c.copied) << c.what;
  // Copied, it is centred on where it is drawn, on whole pixels.
  PixelOrigin o = copiedAt({1, 0, 0, 1, 0.4, 0.6}, box, 301, 199);
  EXPECT_EQ(o.x, 10);   // 10.4 - 0.5, rounded
  EXPECT_EQ(o.y, 21);   // 20.6 + 0.5, rounded
}

TEST(DrawingRules, ATextLineIsPlacedByItsAlignmentFromAWholePixel) {
  Symbol s;
  s.rect = {100, 50, 400, 120};
  const double tw = 151, th = 31;  // the line's box
  const struct {
    const char *align, *valign;
    Point at;
  } cases[] = {
      {"left", "top", {100, 50}},      {"center", "top", {224.5, 50}},      {"right", "top", {349, 50}},
      {"left", "middle", {100, 94.5}}, {"center", "middle", {224.5, 94.5}}, {"right", "middle", {349, 94.5}},
      {"left", "bottom", {100, 139}},  {"center", "bottom", {224.5, 139}},  {"right", "bottom", {349, 139}},
  };
  for (const auto& c : cases) {
    s.align = c.align;
    s.valign = c.valign;
    Point p = textOrigin(s, tw, th);
    EXPECT_DOUBLE_EQ(p.x, c.at.x) << c.align << " " << c.valign;
    EXPECT_DOUBLE_EQ(p.y, c.at.y) << c.align << " " << c.valign;
  }
  // At 1366x768 a stage unit is 768/720 pixels: the origin moves to the nearest whole pixel, unless turned.
  Affine toPixels{768.0 / 720, 0, 0, 768.0 / 720, 3, 0};
  Point snapped = onWholePixels(toPixels, {224.5, 94.5});
  Point px = toPixels.apply(snapped);
  EXPECT_NEAR(px.x, std::round(px.x), 1e-9);
  EXPECT_NEAR(px.y, std::round(px.y), 1e-9);
  EXPECT_LE(std::abs(snapped.x - 224.5) * toPixels.a, 0.5);
  Point turned = onWholePixels({0, 1, -1, 0, 0.3, 0.3}, {224.5, 94.5});
  EXPECT_DOUBLE_EQ(turned.x, 224.5);
}

TEST(DrawingRules, ColoursAreReadInTheOneFormAndOtherwiseFallBack) {
  const struct {
    const char* text;
    std::uint32_t rgb;
  } cases[] = {
      {"#1a0E04", 0x1a0e04}, {"#ffffff", 0xffffff}, {"#000000", 0},  {"#fff", 7},      {"#12345g", 7},
      {"#1234567", 7},       {"1a0e04", 7},         {"", 7},         {"#12\0" "456", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(parseColour(c.text, 7), c.rgb) << '"' << c.text << '"';
  EXPECT_EQ(parseColour(nullptr, 7), 7u);
}

TEST(DrawingRules, TheNearestScaleStandsInTheSmallerOfTwoAsNear) {
  EXPECT_TRUE(nearerBucket(4100, 4200, 4096));
  EXPECT_FALSE(nearerBucket(4200, 4100, 4096));
  EXPECT_FALSE(nearerBucket(4196, 3996, 4096));  // as near: the smaller, in whatever order they are found
  EXPECT_TRUE(nearerBucket(3996, 4196, 4096));
}

}  // namespace
}  // namespace st
