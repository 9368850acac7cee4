#pragma once
// Text runs as textures: pango lays the text out in stage units and draws it white at the pixel scale it is shown
// at; colour and alpha come from texture modulation, so a text and its shadow share one texture. Cached by text,
// style and scale; the counter's old values drop out as soon as they are no longer drawn.
#include <SDL.h>
#include <cairo.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/content.h"
#include "platform/geometry.h"

namespace st {

struct TextTexture {
  SDL_Texture* texture = nullptr;
  unsigned long long id = 0;  // unique for the life of the process (a pointer may be reused)
  int w = 0, h = 0;           // pixels
  Rect box;                   // where the texture lies in the text symbol's space (alignment applied)
  unsigned long long lastUse = 0;
};

class TextTextures {
 public:
  explicit TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // The texture of `text` in the symbol's style at `pixelScale` pixels per stage unit.
  const TextTexture& get(const Symbol& s, const std::string& text, double pixelScale, unsigned long long frame);
  // Drops textures not drawn since `frame` (old counter values, lines no longer shown) beyond a few kept.
  void trim(unsigned long long frame);
  void clear();
  size_t bytes() const;

 private:
  SDL_Renderer* renderer_;
  std::map<std::string, TextTexture> cache_;
  std::string key_;
  // Kept between uses: a dropped text's node (its key's room and its texture with it) for the next new one, trim's
  // list, the probe texts are measured on and the pixels they are drawn into.
  std::map<std::string, TextTexture>::node_type spare_;
  std::vector<std::pair<unsigned long long, const std::string*>> old_;
  cairo_surface_t* probeSurface_ = nullptr;
  cairo_t* probe_ = nullptr;
  std::vector<unsigned char> pixels_;
};

}  // namespace st
