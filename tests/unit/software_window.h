#pragma once
// A window's image without a window: an RGB surface and SDL's software renderer drawing into it, as the desktop
// draws without a GPU, and its pixels read back as 0x00RRGGBB, either from the surface (the compositor blending
// into it itself) or through the renderer (a target texture, as with a GPU renderer).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace st::test {

class SoftwareWindow {
 public:
  SoftwareWindow(int w, int h) : w_(w), h_(h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) ADD_FAILURE() << "no software renderer: " << SDL_GetError();
  }
  ~SoftwareWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SoftwareWindow(const SoftwareWindow&) = delete;
  SoftwareWindow& operator=(const SoftwareWindow&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  SDL_Surface* surface() const { return surface_; }
  SDL_Renderer* renderer() const { return renderer_; }

  // `direct`: the surface's own pixels (what a compositor given the surface blended into); else the renderer's.
  std::vector<std::uint32_t> pixels(bool direct) const {
    std::vector<std::uint32_t> px(static_cast<size_t>(w_) * h_);
    if (direct) {
      for (int y = 0; y < h_; ++y)
        std::copy_n(reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(surface_->pixels) +
                                                           static_cast<size_t>(y) * surface_->pitch),
                    w_, &px[static_cast<size_t>(y) * w_]);
    } else {
      EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), w_ * 4), 0);
    }
    return px;
  }

 private:
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace st::test
