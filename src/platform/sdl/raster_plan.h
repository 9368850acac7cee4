#pragma once
// What the window keeps rasterized: the pictures in reach (`PicturesInReach`: the screen shown with the close-up
// views it can open, then the screens a player can reach next) at the scale the stage is drawn at; the masks of
// those that take presses by their alpha; and the memory that takes, plus a margin: the texture budget.
#include <set>
#include <vector>

#include "platform/cairo/raster_workers.h"
#include "platform/display_list.h"
#include "platform/screens_in_reach.h"

namespace st {

struct RasterPlan {
  std::vector<RasterKey> rasters;      // the screen shown first, then the others
  std::vector<const Symbol*> masks;    // likewise
  std::set<RasterKey> keep;            // the same rasters, to look up
  size_t needed = 0;                   // bytes of all of them
  size_t budget = 0;                   // needed plus the margin
};

// `pictures`: as `PicturesInReach::plan` gives them. `stageScale`: output pixels per stage unit.
RasterPlan planRasters(const std::vector<const Symbol*>& pictures, double stageScale, int stageWidth,
                       int stageHeight);

}  // namespace st
