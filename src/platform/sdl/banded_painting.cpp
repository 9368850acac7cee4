#include "platform/sdl/banded_painting.h"

#include <algorithm>

namespace st {

PixelRect BandCursor::take(const std::vector<PixelRect>& damage, int rows) {
  const PixelRect& d = damage[next];
  int n = std::min(rows, d.h - bandY);
  PixelRect band{d.x, d.y + bandY, d.w, n};
  bandY += n;
  if (bandY >= d.h) {
    ++next;
    bandY = 0;
  }
  return band;
}

}  // namespace st
