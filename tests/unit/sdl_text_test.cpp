// The window's text textures: a texture and node kept from a dropped text (the counter's old value) carry the new
// text exactly as a texture made afresh does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/cairo/raster_cache.h"
#include "platform/content.h"
#include "platform/sdl/sdl_text.h"

namespace st {
namespace {

struct Software {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = out ? SDL_CreateSoftwareRenderer(out) : nullptr;
  ~Software() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (out) SDL_FreeSurface(out);
  }
  // The texture's pixels, copied onto a cleared output.
  std::vector<Uint32> shown(const TextTexture& t) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_Rect to{0, 0, t.w, t.h};
    SDL_RenderCopy(renderer, t.texture, nullptr, &to);
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const Uint32*>(out->pixels);
    return std::vector<Uint32>(p, p + out->w * out->h);
  }
};

TEST(TextTextures, ATextInTheRoomOfADroppedOneIsTheSameAsOneMadeAfresh) {
  auto lib = loadLibrary(ST_CONTENT_DIR);
  registerFonts(lib->fonts);
  Symbol counter;
  counter.kind = Symbol::Kind::Text;
  counter.fontSize = 24;
  counter.rect = {0, 0, 120, 30};
  Software a, b;
  ASSERT_TRUE(a.renderer && b.renderer) << SDL_GetError();
  TextTextures kept(a.renderer), fresh(b.renderer);
  // The counter runs: a new value each frame, the old ones dropped once more than the cache keeps are there.
  unsigned long long frame = 1;
  SDL_Texture* dropped = nullptr;
  for (int second = 0; second < 80; ++second, ++frame) {
    const TextTexture& t = kept.get(counter, "0:" + std::to_string(10 + second), 1.5, frame);
    if (second == 79) dropped = t.texture;
    kept.trim(frame);
  }
  // "0:10" went long ago; a texture of its size waits for a new text. Made there, it shows what a new one shows.
  for (const std::string text : {"0:90", "1:00", "0:9", "10:00"}) {
    const TextTexture& reused = kept.get(counter, text, 1.5, frame);
    const TextTexture& made = fresh.get(counter, text, 1.5, frame);
    EXPECT_EQ(reused.w, made.w) << text;
    EXPECT_EQ(reused.h, made.h) << text;
    EXPECT_EQ(a.shown(reused), b.shown(made)) << text;
    EXPECT_NE(reused.texture, dropped) << "a texture still drawn is never taken";
    kept.trim(frame);
    fresh.trim(frame);
    ++frame;
  }
}

}  // namespace
}  // namespace st
