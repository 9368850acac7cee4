#pragma once
// The buttons in the rooms that open a close-up view, and what they tell of the views a screen can open.
#include <string>
#include <vector>

#include "game/game.h"

namespace st {
// The close-up views the screen shown can open (by its zoom buttons on show, hidden ones too), and the one open
// now, if any, first.
std::vector<std::string> likelyViews(Game& game);
}  // namespace st
