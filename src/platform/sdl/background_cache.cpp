/*
 * Keeps the bottom drawings of a frame as one finished layer that later frames copy. choose runs
 * first: it keeps, drops or makes the layer and says how many drawings it stands for. When it sets
 * build, paint has to fill a band before copyInto reads it, because a new texture's content is
 * undefined. Whether image_ has pixels decides the path: with them the layer is blended in memory,
 * without them the renderer paints and copies it.
 */
#include "platform/sdl/background_cache.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/background_choice.h"
#include "platform/sdl/blend.h"
#include "platform/sdl/draw_placed.h"

namespace st {

// image_ points at the texture's pixels, so the two go together. With of_ empty, the next choice
// sees no cache; lastStill_ stays, so the count of still drawings carries over.
void BackgroundCache::drop() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  image_ = {};
  of_.clear();
}

size_t BackgroundCache::choose(const std::vector<Placed>& placed, const std::vector<DrawnBox>& boxes,
                               const std::vector<DrawnBox>& shown, bool wholeOutput, bool ownBlend, int width,
                               int height, bool& build) {
  build = false;
  BackgroundChoice choice = chooseBackground(boxes, shown, of_, wholeOutput, lastStill_);
  // A cache whose texture went (a reset) holds nothing.
  if (choice.step == BackgroundChoice::Step::Keep && texture_) return choice.count;
  // Drop, Build and a Keep without a texture all come here, and only Build goes on.
  drop();
  if (choice.step != BackgroundChoice::Step::Build) return 0;
  size_t still = choice.count;
  if (ownBlend) {
    // Drawn into the output by our own blend, the cache is made by it too (the same pixels as a full repaint),
    // so only of drawings it can blend: pictures one texel per pixel.
    for (size_t i = 0; i < still; ++i)
      if (!ownBlendable(placed[i])) return 0;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture_ || SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
      drop();
      return 0;
    }
    SDL_UnlockTexture(texture_);
    // SDL gives the pitch in bytes, the image counts 4-byte pixels: 3200 becomes 800.
    image_ = {static_cast<uint32_t*>(pixels), pitch / 4, width, height};
  } else {
    // Else in the output's format, so that copying it there each frame is a plain copy, not a conversion.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture_) return 0;
  }
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture_, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture_, 255);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  // Identities are recorded only once the texture exists, so a failed attempt leaves the cache
  // counted as empty.
  for (size_t i = 0; i < still; ++i) of_.push_back(boxes[i].identity);
  build = true;
  return still;
}

void BackgroundCache::paint(EdgeBands& edgeBands, const std::vector<Placed>& placed, size_t count,
                            const PixelRect& d, const PixelRect& visible, SDL_Texture* canvas) {
  if (image_.pixels) {
    // The rows are written straight to memory, so the band is first cut to the image.
    PixelRect rows = intersect(d, {0, 0, image_.w, image_.h});
    for (int y = rows.y; y < rows.y + rows.h; ++y)
      std::memset(image_.pixels + static_cast<long>(y) * image_.pitch + rows.x, 0, static_cast<size_t>(rows.w) * 4);
    // The whole band was blackened, but drawings stay within visible, so the margins remain black.
    PixelRect inside = intersect(d, visible);
    for (size_t i = 0; i < count && !inside.empty(); ++i)
      if (!intersect(placed[i].drawn.bounds, inside).empty()) drawPlaced(renderer_, edgeBands, image_, placed[i], inside);
    return;
  }
  if (SDL_SetRenderTarget(renderer_, texture_) == 0) {
    SDL_Rect clip{d.x, d.y, d.w, d.h};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &clip);
    PixelRect inside = intersect(d, visible);
    if (!inside.empty()) {
      SDL_Rect c{inside.x, inside.y, inside.w, inside.h};
      SDL_RenderSetClipRect(renderer_, &c);
      for (size_t i = 0; i < count; ++i)
        if (!intersect(placed[i].drawn.bounds, inside).empty())
          drawPlaced(renderer_, edgeBands, BlendImage{}, placed[i], inside);
    }
  }
  // Runs even if the layer could not be made the target, so that later drawing goes to the canvas.
  SDL_SetRenderTarget(renderer_, canvas);
}

void BackgroundCache::copyInto(const BlendImage& out, const PixelRect& d) {
  if (out.pixels && image_.pixels) {
    SDL_RenderFlush(renderer_);  // what the renderer drew there is drawn first
    PixelRect rows = intersect(d, {0, 0, std::min(out.w, image_.w), std::min(out.h, image_.h)});
    // The source is taken as opaque because blackened pixels have a top byte of 0 and would
    // otherwise blend as transparent.
    blendOver(out.pixels + static_cast<long>(rows.y) * out.pitch + rows.x, out.pitch,
              image_.pixels + static_cast<long>(rows.y) * image_.pitch + rows.x, image_.pitch, rows.w, rows.h, 255,
              true);
    return;
  }
  // The layer shares the output's coordinates, so one rectangle serves as source and destination.
  SDL_Rect clip{d.x, d.y, d.w, d.h};
  SDL_RenderCopy(renderer_, texture_, &clip, &clip);
}

}  // namespace st
