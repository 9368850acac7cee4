#pragma once
// A picture's raster is kept in tiles marked empty, opaque or mixed: drawing it tile run by tile run skips the
// empty ones and copies the opaque ones without blending. Pure.
#include <algorithm>

#include "platform/cairo/raster_cache.h"
#include "platform/sdl/sdl_pictures.h"

namespace st {

// Calls fn(run, kind) for each run of alike, not empty tiles in a row of the picture that meets `within`; `within`
// and the runs in texels, the runs cut at the picture's right and bottom edges.
template <typename Fn>
void forEachTileRun(const PictureTexture& pic, const PixelRect& within, Fn fn) {
  constexpr int T = FinishedRaster::kTile;
  int tx0 = std::max(0, within.x / T), tx1 = std::min(pic.tilesX - 1, (within.x + within.w - 1) / T);
  int ty0 = std::max(0, within.y / T), ty1 = std::min(pic.tilesY - 1, (within.y + within.h - 1) / T);
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1;) {
      unsigned char kind = pic.tiles[static_cast<size_t>(ty) * pic.tilesX + tx];
      int end = tx + 1;
      while (end <= tx1 && pic.tiles[static_cast<size_t>(ty) * pic.tilesX + end] == kind) ++end;
      if (kind != FinishedRaster::Empty)
        fn(PixelRect{tx * T, ty * T, std::min(end * T, pic.w) - tx * T, std::min((ty + 1) * T, pic.h) - ty * T}, kind);
      tx = end;
    }
}

}  // namespace st
