#pragma once
// Which pictures drawn from another scale's raster (stand-ins) get a raster of their own. One drawn at the same
// scale in kFrames frames, each within kGap frames of the one before, gets one: a picture resting at a new scale
// (after a resize) on the sixth frame, a looping animation (a torch's flicker passes the same scales every loop)
// within a few loops. A tween passes each scale once and gets none: chasing its every scale would rasterize
// without end.
#include <map>
#include <vector>

#include "platform/cairo/raster_workers.h"

namespace st {

class StandIns {
 public:
  static constexpr int kFrames = 6;
  static constexpr unsigned long long kGap = 64;

  struct Wish {
    RasterKey key;
    bool recurring;  // asked for again and again, not in a row: a loop's scale, to be kept between its passes
  };
  // The stand-ins drawn in frame `frame`; returns those that get a raster now.
  std::vector<Wish> drawn(unsigned long long frame, const std::vector<RasterKey>& standIns);

 private:
  struct Seen {
    int times = 0;
    bool inARow = true;
    unsigned long long last = 0;
  };
  std::map<RasterKey, Seen> seen_;
};

}  // namespace st
