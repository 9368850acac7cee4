#pragma once
// Drawing one placed drawing (placed_drawing.h) with the SDL renderer, within a clip: a plain picture as a filled
// rectangle, one texel per pixel as a copy on whole pixels (or by our own blend into `blendTarget`, when there
// is one), scaled with linear filtering, rotated as two textured triangles; effect shapes as coloured triangles.
#include <SDL.h>

#include "platform/sdl/own_blend.h"
#include "platform/sdl/placed_drawing.h"
#include "platform/sdl/sdl_edge_bands.h"

namespace st {

void drawPlaced(SDL_Renderer* renderer, EdgeBands& edgeBands, const BlendImage& blendTarget, const Placed& p,
                const PixelRect& clip);

}  // namespace st
