/*
 * Builds a band's pixels in memory, copies them into a texture and keeps both, so asking again for
 * the same side, size and colour costs only a search. The reference `get` returns holds until
 * `clear` or a `get` that builds another band, since both change the vector.
 */
#include "platform/sdl/sdl_edge_bands.h"

#include <algorithm>
#include <cmath>

namespace st {

const EdgeBand& EdgeBands::get(int side, int w, int h, unsigned rgb) {
  for (const EdgeBand& e : bands_)
    if (e.side == side && e.w == w && e.h == h && e.rgb == rgb) return e;
  // One per side: a band of another size or colour replaces the old one.
  auto old = std::find_if(bands_.begin(), bands_.end(), [&](const EdgeBand& e) { return e.side == side; });
  if (old != bands_.end()) {
    if (old->texture) SDL_DestroyTexture(old->texture);
    bands_.erase(old);
  }
  EdgeBand e{side, w, h, rgb, std::vector<uint32_t>(static_cast<size_t>(w) * h), nullptr};
  int depth = side < 2 ? w : h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int from = side == 0 ? x : side == 1 ? w - 1 - x : side == 2 ? y : h - 1 - y;  // pixels from the edge
      // Measured at pixel centres: a depth of 4 gives alphas 223, 159, 96 and 32 from the edge
      // inwards.
      auto a = static_cast<uint32_t>(std::lround(255.0 * (1.0 - (from + 0.5) / depth)));
      e.pixels[static_cast<size_t>(y) * w + x] = (a << 24) | (rgb & 0xffffff);
    }
  e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (e.texture) {
    SDL_UpdateTexture(e.texture, nullptr, e.pixels.data(), w * 4);
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  }
  bands_.push_back(std::move(e));
  return bands_.back();
}

void EdgeBands::clear() {
  for (EdgeBand& e : bands_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  bands_.clear();
}

}  // namespace st
