/*
 * Blends pictures and edge bands straight into a surface's pixels. Both blend functions first cut
 * their area to the clip and the image, then turn output positions back into source positions, so
 * blendOver gets only pixels that exist on both sides.
 */
#include "platform/sdl/own_blend.h"

#include "platform/sdl/blend.h"
#include "platform/sdl/tile_runs.h"

namespace st {

BlendImage blendImageOf(SDL_Surface* out) {
  // The image borrows the surface's memory and must not outlive it; SDL's pitch is in bytes, hence
  // the division by 4.
  if (!out || out->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(out)) return {};
  return {static_cast<uint32_t*>(out->pixels), out->pitch / 4, out->w, out->h};
}

void blendPicture(const BlendImage& out, const PictureTexture& pic, int dx, int dy, int alpha, const PixelRect& clip) {
  PixelRect area = intersect(intersect({dx, dy, pic.w, pic.h}, clip), {0, 0, out.w, out.h});
  if (area.empty()) return;
  uint32_t* base = out.pixels;
  int outPitch = out.pitch;
  auto run = [&](const PixelRect& r, bool opaque) {  // r in output pixels
    // With dx = -10 and c.x = 0, reading starts at the picture's column 10.
    PixelRect c = intersect(r, area);
    if (c.empty()) return;
    blendOver(base + static_cast<long>(c.y) * outPitch + c.x, outPitch,
              pic.pixels + static_cast<long>(c.y - dy) * pic.pitch + (c.x - dx), pic.pitch, c.w, c.h, alpha, opaque);
  };
  if (pic.opaque || pic.tiles.empty()) {
    run({dx, dy, pic.w, pic.h}, pic.opaque);
    return;
  }
  forEachTileRun(pic, {area.x - dx, area.y - dy, area.w, area.h}, [&](const PixelRect& src, unsigned char kind) {
    run({dx + src.x, dy + src.y, src.w, src.h}, kind == FinishedRaster::Opaque);
  });
}

void blendEdgeBand(const BlendImage& out, const EdgeBand& e, int x, int y, int alpha, const PixelRect& clip) {
  const int w = e.w;
  PixelRect area = intersect(intersect({x, y, w, e.h}, clip), {0, 0, out.w, out.h});
  if (area.empty()) return;
  // The band's rows are packed without gaps, so its width is also its pitch.
  blendOver(out.pixels + static_cast<long>(area.y) * out.pitch + area.x, out.pitch,
            e.pixels.data() + static_cast<long>(area.y - y) * w + (area.x - x), w, area.w, area.h, alpha, false);
}

}  // namespace st
