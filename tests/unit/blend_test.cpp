// The window's own blend (straight-alpha ARGB over XRGB) gives every colour channel the rounded mix of source and
// destination, for every width (the 4-pixel steps and the pixels left over), fade and kind of pixel, and leaves
// the pixels beside the rectangle alone.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/sdl/blend.h"

namespace st {
namespace {

uint32_t expected(uint32_t s, uint32_t d, int alpha, bool opaque) {
  // a = source alpha x fade, rounded; each colour channel round((s a + d (255 - a)) / 255). The top byte of an
  // XRGB pixel is no colour: not compared.
  auto round255 = [](uint32_t x) { return (x * 2 + 255) / 510; };
  uint32_t a = opaque ? static_cast<uint32_t>(alpha) : round255((s >> 24) * static_cast<uint32_t>(alpha));
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
    out |= round255(sc * a + dc * (255 - a)) << shift;
  }
  return out;
}

TEST(Blend, EveryPixelIsTheRoundedMixOfSourceAndDestination) {
  std::mt19937 rnd(7);
  const int alphas[] = {255, 254, 191, 128, 1, 0};
  for (bool opaque : {false, true})
    for (int alpha : alphas)
      for (int w : {1, 3, 4, 5, 8, 13}) {
        const int h = 3, srcPitch = w + 2, dstPitch = w + 5;
        std::vector<uint32_t> src(static_cast<size_t>(srcPitch) * h), dst(static_cast<size_t>(dstPitch) * h);
        for (auto& p : src) {
          // clear, solid and translucent pixels, as rasters hold them (a clear one is all zero)
          uint32_t a = std::uniform_int_distribution<int>(0, 3)(rnd) == 0 ? 0 : rnd() % 2 ? 255 : rnd() & 255;
          p = a == 0 && !opaque ? 0 : (a << 24) | (rnd() & 0xffffff);
        }
        for (auto& p : dst) p = rnd();
        std::vector<uint32_t> want = dst;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            want[y * dstPitch + x] = expected(src[y * srcPitch + x], dst[y * dstPitch + x], alpha, opaque);
        blendOver(dst.data(), dstPitch, src.data(), srcPitch, w, h, alpha, opaque);
        for (size_t i = 0; i < dst.size(); ++i) {
          bool inside = static_cast<int>(i % dstPitch) < w;
          if (inside) dst[i] &= 0xffffffu;
          if (inside) want[i] &= 0xffffffu;
        }
        ASSERT_EQ(dst, want) << "width " << w << ", fade " << alpha << (opaque ? ", opaque source" : "");
      }
}

}  // namespace
}  // namespace st
