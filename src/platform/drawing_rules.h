#pragma once
// The rules by which a display list becomes pixels, kept alike by every compositor (the window's on SDL, the
// headless screenshots' on cairo, the page's canvas): where a text line lands and its shadow, the scale and size a
// picture is rasterized at, which raster stands in for one not made yet, when a raster is copied one texel per
// pixel and where it lands then. Pure functions of numbers, no backend's headers. The page measures its own text, so
// it is handed the rules' numbers (web_canvas.cpp) and applies them in pictures.js, which names each C++ twin.
// cross_backend_test.cpp draws the same lists with SDL and with cairo and holds the two to one picture.
#include <cstdint>

#include "platform/geometry.h"

namespace st {
struct Symbol;
}

namespace st::drawing {

// --- Raster scales. A picture is rasterized at its drawn pixel scale (pixels per stage unit) rounded to a step of
// 1/kBucketSteps, its bucket; the steps are fine enough that any picture up to kMaxRasterSide units and pixels on a
// side, drawn at the scale of its own bucket, is within a pixel of its raster's size, so it is copied and never
// resampled, whatever the window's scale (768/720 at 1366x768 is no whole number of 1/128 steps).
constexpr int kBucketSteps = 4096;
constexpr double kMinScale = 1.0 / 128, kMaxScale = 16;
constexpr int kMaxRasterSide = 4096;  // a raster's side is clamped to this many pixels
int rasterBucket(double pixelScale);
constexpr double bucketScale(int bucket) { return static_cast<double>(bucket) / kBucketSteps; }
struct RasterSize {
  int w, h;
};
// The raster of a picture whose rectangle is w x h stage units, at a bucket's scale: whole pixels, 1 to
// kMaxRasterSide on a side.
RasterSize rasterSize(double w, double h, double scale);
// A picture not ready at its bucket is drawn meanwhile from the nearest bucket there is (the smaller of two as
// near): whether `candidate` stands in better than `best` for `wanted`.
inline bool nearerBucket(int candidate, int best, int wanted) {
  int c = candidate - wanted, b = best - wanted;
  c = c < 0 ? -c : c;
  b = b < 0 ? -b : b;
  return c < b || (c == b && candidate < best);
}

// --- One texel per pixel. A raster drawn unrotated and unmirrored within kSnapPixels of its size on each axis
// (a raster at its bucket is up to a pixel off its drawn size) is copied without resampling, centred on where it
// is drawn, on whole pixels; anything else is resampled under its full transform.
constexpr double kSnapPixels = 1.5;
// `toPixels` maps the box's space to output pixels; the raster is texW x texH pixels covering `box`.
bool texelPerPixel(const Affine& toPixels, const Rect& box, int texW, int texH);
struct PixelOrigin {
  int x, y;
};
PixelOrigin copiedAt(const Affine& toPixels, const Rect& box, int texW, int texH);

// --- Text. A text field's line is laid out once (its box tw x th in stage units) and placed in the field's
// rectangle by its alignment; its shadow is the same line kShadowOffset further, in the shadow's colour at
// kShadowAlpha of the text's alpha, drawn beneath it.
constexpr Point kShadowOffset{2, 2};
constexpr double kShadowAlpha = 0.85;
Point textOrigin(const Symbol& s, double tw, double th);
// A line is drawn from a whole output pixel where nothing turns it (so a line drawn once into a texture and copied
// is where a line drawn in place is): the point near `p` (in the space `toPixels` maps to output pixels) that
// lands on one. The shadow is snapped from the unsnapped origin plus kShadowOffset.
Point onWholePixels(const Affine& toPixels, Point p);

// --- Colours: written #rrggbb in the content (the loader refuses any other form), held as 0xRRGGBB; read once,
// by the loader (inline, so that the content loader needs nothing more linked in).
inline std::uint32_t parseColour(const char* hex, std::uint32_t otherwise = 0xffffff) {
  if (!hex || hex[0] != '#') return otherwise;
  std::uint32_t v = 0;
  for (int i = 1; i < 7; ++i) {
    char c = hex[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return otherwise;  // the string's end among them
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  return hex[7] == '\0' ? v : otherwise;
}
// An alpha of 0-1 as 0-255.
std::uint8_t alphaByte(double alpha);

}  // namespace st::drawing
