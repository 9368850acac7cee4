#include "platform/sdl/background_cache.h"

#include "platform/sdl/background_choice.h"

namespace st {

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
  for (size_t i = 0; i < still; ++i) of_.push_back(boxes[i].identity);
  build = true;
  return still;
}

}  // namespace st
