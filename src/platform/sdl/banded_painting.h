#pragma once
// A frame's repaint goes band by band of rows, so that one too big for a tick (a fade over a large window)
// yields to the tick and goes on after it: the frame being painted and where its painting stands. Pure.
#include <cstddef>
#include <vector>

#include "platform/sdl/frame_damage.h"
#include "platform/sdl/placed_drawing.h"

namespace st {

struct BandCursor {
  size_t next = 0;  // the rectangle being painted
  int bandY = 0;    // its rows done
  bool done(const std::vector<PixelRect>& damage) const { return next >= damage.size(); }
  // The next band, at most `rows` rows of the rectangle being painted; the cursor moves past it. Not when done.
  PixelRect take(const std::vector<PixelRect>& damage, int rows);
};

// The frame being painted: what it draws and the rectangles it repaints, as far as done.
struct FramePainting {
  std::vector<Placed> placed;
  std::vector<DrawnBox> boxes;
  std::vector<PixelRect> damage;
  BandCursor band;
  size_t under = 0;  // drawings the cached background stands for
  bool buildUnder = false;  // and it is painted with this frame
  PixelRect visible;
  double paintMs = 0;  // time spent painting it so far
  // Empty again for the next frame, its buffers kept (so that a frame allocates nothing once they have grown).
  void restart();
};

}  // namespace st
