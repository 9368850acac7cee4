#pragma once
// A screen edge's band as an image of its own (the colour, its alpha falling from the edge inwards), blended by
// our blend or copied as a texture: the software renderer's own gradient triangles cost a tenth of a core. One
// kept per side; a band of another size or colour replaces it.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace st {

struct EdgeBand {
  int side = 0, w = 0, h = 0;  // side 0-3: left, right, top, bottom
  unsigned rgb = 0;
  std::vector<uint32_t> pixels;
  SDL_Texture* texture = nullptr;
};

class EdgeBands {
 public:
  explicit EdgeBands(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~EdgeBands() { clear(); }
  EdgeBands(const EdgeBands&) = delete;
  EdgeBands& operator=(const EdgeBands&) = delete;
  const EdgeBand& get(int side, int w, int h, unsigned rgb);
  void clear();

 private:
  SDL_Renderer* renderer_;
  std::vector<EdgeBand> bands_;
};

}  // namespace st
