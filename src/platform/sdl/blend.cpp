/*
 * Blends one block of pixels over another, row by row, at one overall alpha. Nothing to draw
 * returns at once, and a fully solid block is copied whole. Otherwise each row goes four pixels at
 * a time where SSE2 exists, and a scalar loop finishes it, with the same rounding in both so the
 * seam does not show.
 */
#include "platform/sdl/blend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace st {

namespace {
// x / 255, rounded, for x up to 255 * 255.
inline std::uint32_t div255(std::uint32_t x) {
  // Exact rounding without a division: 127 gives 255 >> 8 = 0, while 128 gives (256 + 1) >> 8 = 1.
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Source colours are not premultiplied, so the weights a and 255 - a must sum to 255, which needs
// a <= 255. With 200 over 100 at a = 128, 38300 / 255 rounds to 150.
inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    std::uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
    out |= div255(sc * a + dc * (255 - a)) << shift;
  }
  return out | (d & 0xff000000u);
}
}  // namespace

void blendOver(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int srcPitch, int w, int h, int alpha,
               bool opaqueSource) {
  if (alpha <= 0 || w <= 0 || h <= 0) return;
  if (alpha >= 255 && opaqueSource) {
    for (int y = 0; y < h; ++y) std::memcpy(dst + static_cast<long>(y) * dstPitch, src + static_cast<long>(y) * srcPitch, static_cast<size_t>(w) * 4);
    return;
  }
  for (int y = 0; y < h; ++y) {
    std::uint32_t* d = dst + static_cast<long>(y) * dstPitch;
    const std::uint32_t* s = src + static_cast<long>(y) * srcPitch;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    const __m128i mod = _mm_set1_epi32(alpha);
    for (; x + 4 <= w; x += 4) {
      __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      __m128i a = opaqueSource ? mod : _mm_srli_epi32(sp, 24);
      // At alpha 255 the scaling would give a back unchanged, so it is skipped.
      if (!opaqueSource && alpha < 255) {
        // a * alpha / 255, rounded, in the low half of each lane.
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, mod), _mm_set1_epi32(128));
        a = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
      }
      __m128i none = _mm_cmpeq_epi32(a, zero);
      if (_mm_movemask_epi8(none) == 0xffff) continue;  // all four clear: the most common case in sparse art
      __m128i all = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
      __m128i dp = _mm_loadu_si128(reinterpret_cast<__m128i*>(d + x));
      if (_mm_movemask_epi8(all) == 0xffff) {
        // all four solid: the source's colour, the destination's unused top byte kept
        __m128i top = _mm_set1_epi32(static_cast<int>(0xff000000u));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                         _mm_or_si128(_mm_andnot_si128(top, sp), _mm_and_si128(top, dp)));
        continue;
      }
      __m128i aa = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // [a, a] in each lane
      // Repeats each pixel's alpha across four 16-bit lanes, lining it up with that pixel's
      // widened channels below.
      __m128i alo = _mm_unpacklo_epi32(aa, aa), ahi = _mm_unpackhi_epi32(aa, aa);
      __m128i slo = _mm_unpacklo_epi8(sp, zero), shi = _mm_unpackhi_epi8(sp, zero);
      __m128i dlo = _mm_unpacklo_epi8(dp, zero), dhi = _mm_unpackhi_epi8(dp, zero);
      auto mix = [&](__m128i sc, __m128i dc, __m128i av) {
        // The largest sum, 65025 + 128 + 254 = 65407, still fits 16 unsigned bits, so the shifts
        // must be logical ones.
        __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sc, av), _mm_mullo_epi16(dc, _mm_sub_epi16(c255, av))), c128);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
      };
      __m128i out = _mm_packus_epi16(mix(slo, dlo, alo), mix(shi, dhi, ahi));
      // The destination's top byte is not a colour: kept as it was.
      __m128i top = _mm_set1_epi32(static_cast<int>(0xff000000u));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(_mm_andnot_si128(top, out), _mm_and_si128(top, dp)));
    }
#endif
    // Takes the last w % 4 pixels, or the whole row without SSE2.
    for (; x < w; ++x) {
      std::uint32_t a = opaqueSource ? static_cast<std::uint32_t>(alpha) : div255((s[x] >> 24) * static_cast<std::uint32_t>(alpha));
      if (a == 0) continue;
      d[x] = a == 255 ? (s[x] & 0x00ffffffu) | (d[x] & 0xff000000u) : blendPixel(s[x], d[x], a);
    }
  }
}

}  // namespace st
