#pragma once
// What the workers do to librsvg's pixels before a raster is handed over, in small pure steps over rows of
// 32-bit ARGB pixels (`stride` in pixels): a picture is surveyed once, and that same pass turns cairo's
// premultiplied alpha into the straight alpha that textures take; then the part worth keeping is chosen and its
// tiles classified.
#include <cstdint>
#include <vector>

namespace st {

struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
};

// What one pass over a raster finds.
struct PixelSurvey {
  PixelBox drawn;         // the box of the pixels that are not fully transparent (w = 0 when there are none)
  bool opaque = true;     // every pixel has full alpha
  bool uniform = true;    // every pixel is the same
  std::uint32_t first = 0;  // the first pixel, straight (the whole raster, when uniform)
};

// Surveys w x h pixels and turns them from premultiplied to straight alpha in place (a fully transparent pixel
// becomes 0), in one pass.
PixelSurvey surveyAndStraighten(std::uint32_t* pixels, int w, int h, int stride);

// One premultiplied pixel in straight alpha (exactly as `(c * 255 + a / 2) / a`, at most 255).
std::uint32_t straightPixel(std::uint32_t premultiplied);

// The part of a w x h raster to keep: what is drawn, unless that saves less than a tenth of it (then the whole).
// Nothing drawn keeps one pixel at the corner.
PixelBox keptPart(const PixelSurvey& survey, int w, int h);

// The tiles of `tile` x `tile` pixels of a w x h image, row by row: 0 empty (every pixel transparent), 1 opaque
// (every pixel full), 2 mixed (FinishedRaster::Tile).
void classifyTiles(const std::uint32_t* pixels, int w, int h, int stride, int tile, int& tilesX, int& tilesY,
                   std::vector<unsigned char>& tiles);

}  // namespace st
