#pragma once
// What the window keeps rasterized: the pictures of the screen shown with the close-up views it can open (and
// the HUD and the inventory with it), and of the screens a player can reach next, at the scale the stage is
// drawn at; the masks of those that take presses by their alpha; and the memory that takes, plus a margin: the
// texture budget.
#include <map>
#include <set>
#include <string>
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

// The pictures of a root frame, with the close-up views (the clip named "zooms") apart, since a screen opens
// only some of them. Cached.
class PlanPictures {
 public:
  explicit PlanPictures(const Library& library) : lib_(library) {}
  // Everything on that root frame but the views.
  const std::vector<const Symbol*>& screen(int rootFrame);
  // One view's pictures (by its label in the views clip); none for an unknown label.
  const std::vector<const Symbol*>& view(const std::string& label);

 private:
  const Library& lib_;
  std::map<int, std::vector<const Symbol*>> screens_;
  std::map<std::string, std::vector<const Symbol*>> views_;
};

class Game;

// The root frames to keep ready: the screen shown, then those a player can reach next (likelyScreens), less the
// menu from a room: that is a step out of the game behind a fade, and its two full-screen rain layers alone would
// take a third of the budget; it appears within a few ticks.
std::vector<int> plannedScreens(Game& game, const Library& library);

// `rootFrames`: the screen shown first, then the ones reachable from it; `views`: the views it can open.
// `stageScale`: output pixels per stage unit.
RasterPlan planRasters(PlanPictures& pictures, const std::vector<int>& rootFrames,
                       const std::vector<std::string>& views, double stageScale, int stageWidth, int stageHeight);

}  // namespace st
