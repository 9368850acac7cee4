#pragma once
// The still drawings beneath the lowest one that moves (the menu's rain, say), composited once: a frame that
// moves something over a still screen then costs one copy of it plus what lies from the moving one up. When it
// is kept or made is chosen in background_choice.h; this holds the cache itself.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/frame_damage.h"
#include "platform/sdl/own_blend.h"
#include "platform/sdl/placed_drawing.h"
#include "platform/sdl/sdl_edge_bands.h"

namespace st {

class BackgroundCache {
 public:
  explicit BackgroundCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~BackgroundCache() { drop(); }
  BackgroundCache(const BackgroundCache&) = delete;
  BackgroundCache& operator=(const BackgroundCache&) = delete;

  // How many drawings at the bottom the cache stands for: those it holds while they stay as they were or, two
  // frames running, the still ones beneath a moving drawing. `build`: it is to be painted in this frame (which
  // must repaint the whole output). `ownBlend`: the output is drawn by our own blend, and so is the cache, in a
  // `width` x `height` image of ours; else it is a target texture in the output's format.
  size_t choose(const std::vector<Placed>& placed, const std::vector<DrawnBox>& boxes,
                const std::vector<DrawnBox>& shown, bool wholeOutput, bool ownBlend, int width, int height,
                bool& build);
  void drop();
  // Dropped and nothing remembered of the frames before (a new size, a lost renderer).
  void forget() {
    drop();
    lastStill_ = 0;
  }
  // Paints the cache's part within `band` exactly as a repaint draws its drawings (the first `count` of
  // `placed`): black, then each within `visible`. A target texture is painted with the renderer, which is then
  // pointed back at `canvas`.
  void paint(EdgeBands& edgeBands, const std::vector<Placed>& placed, size_t count, const PixelRect& band,
             const PixelRect& visible, SDL_Texture* canvas);
  // Copies the cache's part within `band` into the output: by our blend when the output is an image of ours
  // (`out`) and so is the cache, else with the renderer, under the clip it has.
  void copyInto(const BlendImage& out, const PixelRect& band);
  SDL_Texture* texture() const { return texture_; }
  const BlendImage& image() const { return image_; }  // its pixels, where our blend makes it

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  BlendImage image_;
  std::vector<std::uint64_t> of_;  // identities of the drawings in it, bottom first
  size_t lastStill_ = 0;  // how many drawings at the bottom the previous frame kept from the one before
};

}  // namespace st
