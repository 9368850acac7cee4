#pragma once
// What the window keeps rasterized: the pictures of the screen shown (its close-up views, the HUD and the
// inventory with it) and of the screens a player can reach next, at the scale the stage is drawn at; the masks
// of those that take presses by their alpha; and the memory that takes, plus a margin: the texture budget.
#include <set>
#include <vector>

#include "platform/cairo/raster_workers.h"
#include "platform/display_list.h"

namespace st {

struct RasterPlan {
  std::vector<RasterKey> rasters;      // the screen shown first, then the others
  std::vector<const Symbol*> masks;    // likewise
  std::set<RasterKey> keep;            // the same rasters, to look up
  size_t needed = 0;                   // bytes of all of them
  size_t budget = 0;                   // needed plus the margin
};

// `rootFrames`: the screen shown first, then the ones reachable from it. `stageScale`: output pixels per stage unit.
RasterPlan planRasters(ScreenPictures& pictures, const std::vector<int>& rootFrames, double stageScale,
                       int stageWidth, int stageHeight);

}  // namespace st
