#pragma once
// A frame's repaint goes band by band of rows, so that one too big for a tick (a fade over a large window)
// yields to the tick and goes on after it. This is where it stands. Pure.
#include <cstddef>
#include <vector>

#include "platform/sdl/frame_damage.h"

namespace st {

struct BandCursor {
  size_t next = 0;  // the rectangle being painted
  int bandY = 0;    // its rows done
  bool done(const std::vector<PixelRect>& damage) const { return next >= damage.size(); }
  // The next band, at most `rows` rows of the rectangle being painted; the cursor moves past it. Not when done.
  PixelRect take(const std::vector<PixelRect>& damage, int rows);
};

}  // namespace st
