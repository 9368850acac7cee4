/*
 * Cuts damage rectangles into bands of rows and empties the painting state between frames.
 */
#include "platform/sdl/banded_painting.h"

#include <algorithm>

namespace st {

PixelRect BandCursor::take(const std::vector<PixelRect>& damage, int rows) {
  const PixelRect& d = damage[next];
  // With rows 4, a rectangle 10 high gives 4, 4 and 2.
  int n = std::min(rows, d.h - bandY);
  PixelRect band{d.x, d.y + bandY, d.w, n};
  bandY += n;
  if (bandY >= d.h) {
    ++next;
    bandY = 0;
  }
  return band;
}

void FramePainting::restart() {
  placed.clear();
  boxes.clear();
  damage.clear();
  band = {};
  under = 0;
  buildUnder = false;
  paintMs = 0;
}

}  // namespace st
