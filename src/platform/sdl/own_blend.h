#pragma once
// Drawing into an image of ours by our own blend (blend.h) instead of SDL's: SDL's software renderer draws into
// the window's own image, and a picture one texel per pixel is blended straight into it, tile run by tile run.
#include <SDL.h>

#include <cstdint>

#include "platform/display_list.h"
#include "platform/sdl/frame_damage.h"
#include "platform/sdl/sdl_edge_bands.h"
#include "platform/sdl/sdl_pictures.h"

namespace st {

// An image of ours in the one format our blend takes (XRGB); none when `pixels` is null.
struct BlendImage {
  uint32_t* pixels = nullptr;
  int pitch = 0, w = 0, h = 0;  // pitch in pixels
};

// The surface's pixels as such an image, when it is in that format and needs no lock; else none.
BlendImage blendImageOf(SDL_Surface* surface);
// A picture one texel per pixel at (dx, dy), faded by `alpha` (0-255), blended into `out` within `clip`.
void blendPicture(const BlendImage& out, const PictureTexture& pic, int dx, int dy, int alpha, const PixelRect& clip);
// A screen edge's band, its top left at (x, y), blended into `out` within `clip`.
void blendEdgeBand(const BlendImage& out, const EdgeBand& band, int x, int y, int alpha, const PixelRect& clip);

}  // namespace st
