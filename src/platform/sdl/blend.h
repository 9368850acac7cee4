#pragma once
// Blending a picture's pixels over the window's own image, for SDL's software renderer: its blitters take any
// pair of formats a pixel at a time (and an alpha-faded picture through a generic per-channel loop), while the
// window here is always one format and most of a frame is blends. Straight-alpha ARGB over XRGB, 4 pixels at once.
#include <cstdint>

namespace st {

// `src` over `dst`, both `w` x `h` pixels, pitches in pixels; each source pixel's alpha is scaled by `alpha`
// (0-255). `opaqueSource`: the source's alpha is taken as 255 whatever its top byte holds. The destination's top
// byte is no colour and is left as it comes.
void blendOver(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int srcPitch, int w, int h, int alpha,
               bool opaqueSource);

}  // namespace st
