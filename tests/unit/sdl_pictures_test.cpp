// The window's textures of pictures, kept by how lately they were drawn: one that arrives for a frame that lacked
// it stays until that frame is drawn.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cairo.h>

#include "platform/sdl/sdl_pictures.h"

namespace st {
namespace {

FinishedRaster raster(const Symbol& s, int bucket) {
  FinishedRaster r;
  r.key = {&s, bucket};
  r.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  r.fullW = r.fullH = 8;
  return r;
}

TEST(PictureTextures, OneArrivingLateIsKeptUntilDrawnWhileTheUndrawnGoAfterTheirFrames) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = out ? SDL_CreateSoftwareRenderer(out) : nullptr;
  ASSERT_TRUE(renderer) << SDL_GetError();
  {
    Symbol bone, torch;
    PictureTextures pictures(renderer);
    pictures.add(raster(torch, 4096));
    // Long into a still room, a frame draws the bone from another scale (none here) and asks for its own.
    const unsigned long long frame = 500;
    EXPECT_EQ(pictures.find({&bone, 5222}, frame), nullptr);
    EXPECT_NE(pictures.find({&torch, 4096}, frame), nullptr);
    pictures.add(raster(bone, 5222));
    // Tidied between that frame and the next, as the window does: neither planned nor drawn yet, it stays.
    pictures.trim({}, frame + 1);
    EXPECT_TRUE(pictures.has({&bone, 5222})) << "dropped before the frame that wants it was drawn";
    // Never drawn after all, it goes once as many frames have passed as any other undrawn one is kept for.
    pictures.trim({}, frame + PictureTextures::kUnusedFrames - 1);
    EXPECT_TRUE(pictures.has({&bone, 5222}));
    pictures.trim({}, frame + PictureTextures::kUnusedFrames + 1);
    EXPECT_FALSE(pictures.has({&bone, 5222}));
    EXPECT_FALSE(pictures.has({&torch, 4096}));
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(out);
}

}  // namespace
}  // namespace st
