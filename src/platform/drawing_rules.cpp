/*
 * Plain arithmetic from stage units to whole pixels, where copiedAt reads only the matrix's scale
 * and translation and so suits only a matrix that texelPerPixel has accepted.
 */
#include "platform/drawing_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/content.h"

namespace st::drawing {

int rasterBucket(double pixelScale) {
  // Buckets run from 32 (4096 / 128) to 65536 (16 * 4096); a scale of 768/720 gives 4369.
  return static_cast<int>(std::lround(std::clamp(pixelScale, kMinScale, kMaxScale) * kBucketSteps));
}

RasterSize rasterSize(double w, double h, double scale) {
  auto side = [&](double units) {
    return static_cast<int>(std::clamp(std::round(units * scale), 1.0, static_cast<double>(kMaxRasterSide)));
  };
  return {side(w), side(h)};
}

bool texelPerPixel(const Affine& m, const Rect& box, int texW, int texH) {
  bool axisAligned = std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 && m.a > 0 && m.d > 0;
  return axisAligned && std::abs(m.a * box.w - texW) < kSnapPixels && std::abs(m.d * box.h - texH) < kSnapPixels;
}

PixelOrigin copiedAt(const Affine& m, const Rect& box, int texW, int texH) {
  double x = m.a * box.x + m.tx, y = m.d * box.y + m.ty, w = m.a * box.w, h = m.d * box.h;
  return {static_cast<int>(std::lround(x + (w - texW) / 2)), static_cast<int>(std::lround(y + (h - texH) / 2))};
}

Point onWholePixels(const Affine& m, Point p) {
  if (!(std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 && m.a > 0 && m.d > 0)) return p;
  // Rounds in output pixels, then undoes the map: a = 2, tx = 0.5 and p.x = 3 give 6.5, rounded to
  // 7, which goes back to 3.25.
  return {(std::round(m.a * p.x + m.tx) - m.tx) / m.a, (std::round(m.d * p.y + m.ty) - m.ty) / m.d};
}

Point textOrigin(const Symbol& s, double tw, double th) {
  Point p{s.rect.x, s.rect.y};
  if (s.align == "center") p.x += (s.rect.w - tw) / 2.0;
  else if (s.align == "right") p.x += s.rect.w - tw;
  if (s.valign == "middle") p.y += (s.rect.h - th) / 2.0;
  else if (s.valign == "bottom") p.y += s.rect.h - th;
  return p;
}

std::uint8_t alphaByte(double alpha) {
  // Clamped before the narrowing cast: 1.2 gives 306, held at 255, where the cast alone would wrap
  // to 50.
  return static_cast<std::uint8_t>(std::clamp(std::lround(alpha * 255), 0L, 255L));
}

}  // namespace st::drawing
