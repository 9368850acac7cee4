#include "platform/cairo/raster_pixels.h"

#include <algorithm>
#include <array>

namespace st {

namespace {
// straight[a][c] for premultiplied channel c under alpha a: a table instead of three divisions a pixel (the edges
// of every picture go through it).
const std::array<std::uint8_t, 256 * 256>& straightTable() {
  static const auto table = [] {
    std::array<std::uint8_t, 256 * 256> t{};
    for (unsigned a = 1; a < 256; ++a)
      for (unsigned c = 0; c < 256; ++c) t[a << 8 | c] = static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
    return t;
  }();
  return table;
}
}  // namespace

std::uint32_t straightPixel(std::uint32_t px) {
  std::uint32_t a = px >> 24;
  if (a == 255) return px;
  if (a == 0) return 0;
  const std::uint8_t* row = straightTable().data() + (a << 8);
  return a << 24 | std::uint32_t(row[(px >> 16) & 255]) << 16 | std::uint32_t(row[(px >> 8) & 255]) << 8 |
         row[px & 255];
}

PixelSurvey surveyAndStraighten(std::uint32_t* pixels, int w, int h, int stride) {
  PixelSurvey s;
  if (w <= 0 || h <= 0) return s;
  const std::uint8_t* table = straightTable().data();
  const std::uint32_t first = pixels[0];
  std::uint32_t differs = 0;  // any bit set: some pixel is not the first
  int left = w, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = pixels + static_cast<long>(y) * stride;
    // Transparent pixels are 0 in premultiplied alpha already: only the run between the row's first and last
    // drawn pixels needs looking at pixel by pixel.
    int l = 0;
    while (l < w && (row[l] >> 24) == 0) ++l;
    if (l == w) {
      differs |= first;  // a row of zeros
      s.opaque = false;
      continue;
    }
    int r = w - 1;
    while ((row[r] >> 24) == 0) --r;
    if (l > 0 || r < w - 1) {
      differs |= first;
      s.opaque = false;
    }
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, l);
    right = std::max(right, r);
    for (int x = l; x <= r; ++x) {
      std::uint32_t px = row[x];
      differs |= px ^ first;
      std::uint32_t a = px >> 24;
      if (a == 255) continue;
      s.opaque = false;
      if (a == 0) continue;
      const std::uint8_t* t = table + (a << 8);
      row[x] = a << 24 | std::uint32_t(t[(px >> 16) & 255]) << 16 | std::uint32_t(t[(px >> 8) & 255]) << 8 |
               t[px & 255];
    }
  }
  s.uniform = differs == 0;
  s.first = straightPixel(first);
  if (top >= 0) s.drawn = {left, top, right - left + 1, bottom - top + 1};
  return s;
}

PixelBox keptPart(const PixelSurvey& survey, int w, int h) {
  PixelBox d = survey.drawn.w > 0 ? survey.drawn : PixelBox{0, 0, 1, 1};
  // Transparent margins take memory and blending time for nothing, but a cut that saves little is not worth it.
  if (static_cast<long long>(d.w) * d.h * 10 < static_cast<long long>(w) * h * 9) return d;
  return {0, 0, w, h};
}

void classifyTiles(const std::uint32_t* pixels, int w, int h, int stride, int tile, int& tilesX, int& tilesY,
                   std::vector<unsigned char>& tiles) {
  tilesX = (w + tile - 1) / tile;
  tilesY = (h + tile - 1) / tile;
  tiles.assign(static_cast<size_t>(tilesX) * tilesY, 0);
  // Per tile, the OR and the AND of its pixels: some alpha is not 0 when the OR's is not; all are 255 when the
  // AND's is.
  std::vector<std::uint32_t> ors(static_cast<size_t>(tilesX)), ands(static_cast<size_t>(tilesX));
  for (int ty = 0; ty < tilesY; ++ty) {
    std::fill(ors.begin(), ors.end(), 0u);
    std::fill(ands.begin(), ands.end(), ~0u);
    int y1 = std::min(h, (ty + 1) * tile);
    for (int y = ty * tile; y < y1; ++y) {
      const std::uint32_t* row = pixels + static_cast<long>(y) * stride;
      for (int tx = 0; tx < tilesX; ++tx) {
        int x0 = tx * tile, x1 = std::min(w, x0 + tile);
        std::uint32_t o = 0, a = ~0u;
        for (int x = x0; x < x1; ++x) {
          o |= row[x];
          a &= row[x];
        }
        ors[static_cast<size_t>(tx)] |= o;
        ands[static_cast<size_t>(tx)] &= a;
      }
    }
    for (int tx = 0; tx < tilesX; ++tx) {
      unsigned char& t = tiles[static_cast<size_t>(ty) * tilesX + tx];
      t = (ands[static_cast<size_t>(tx)] >> 24) == 255 ? 1 : (ors[static_cast<size_t>(tx)] >> 24) != 0 ? 2 : 0;
    }
  }
}

}  // namespace st
