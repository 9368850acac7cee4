#pragma once
// One drawing of a frame as the SDL compositor copies it: a texture (a picture's raster or a text run) under its
// transform, box and colour, or an effect shape in output pixels; and where on the output it lands. Pure: the
// compositor finds the textures and draws what is placed here.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/display_list.h"
#include "platform/sdl/frame_damage.h"
#include "platform/sdl/sdl_pictures.h"

namespace st {

struct Placed {
  SDL_Texture* texture;
  int texW, texH;
  bool opaque;
  bool uniform;     // one texel for the whole box: drawn as a filled rectangle of this colour
  uint32_t pixel;
  const PictureTexture* picture;  // for its tiles; null for text
  Affine toPixels;  // symbol space -> output pixels
  Rect box;         // the texture's area in symbol space
  SDL_Color mod;
  DrawnBox drawn;
  // A shape drawn as coloured triangles instead of a texture (texture null); in output pixels. A screen edge
  // is placed as four bands (`side` 0-3: left, right, top, bottom), so that only they repaint as it pulses.
  Shape shape{};
  int side = 0;
};

// A colour and an alpha (0-1) as SDL takes them.
SDL_Color sdlColour(std::uint32_t rgb, double alpha);
// The output pixels `box` covers under `m`, a pixel more each side.
PixelRect pixelBounds(const Affine& m, const Rect& box);
// Scaled and moved only, not rotated, skewed or mirrored.
bool axisAligned(const Affine& m);
// Drawn one texel per pixel (drawing::texelPerPixel).
bool texelPerPixel(const Placed& p);
// Whether our own blend draws it: a picture with readable pixels, one texel per pixel.
bool ownBlendable(const Placed& p);
// The part of the symbol's rectangle the picture's texture holds (its raster with the margins cut off).
Rect textureBox(const Rect& symbolRect, const PictureTexture& p);

// Appends the drawing of a texture, unless none of it falls within `visible` (or there is no texture).
void placeTexture(SDL_Texture* tex, unsigned long long id, int w, int h, bool opaque, bool uniform, uint32_t pixel,
                  const PictureTexture* picture, const Affine& m, const Rect& box, SDL_Color mod,
                  const PixelRect& visible, std::vector<Placed>& out);
// Appends an effect shape in output pixels: a screen edge as its four bands along `visible`, `stageScale`
// pixels to the stage's unit; nothing when it is clear or outside `visible`.
void placeShape(const DrawItem& item, const Affine& toPixels, double stageScale, const PixelRect& visible,
                std::vector<Placed>& out);

}  // namespace st
