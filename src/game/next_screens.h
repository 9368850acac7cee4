#pragma once
// The screens a player can reach next from the one shown: the desktop rasterizes their pictures ahead, so that no
// room change waits for librsvg.
#include <string>
#include <vector>

#include "game/game.h"

namespace st {
// The label (or number, as text) of the screen shown first, then the ones reachable from it.
std::vector<std::string> likelyScreens(Game& game);
// The close-up views the screen shown can open (by its zoom buttons on show), and the one open now, if any.
std::vector<std::string> likelyViews(Game& game);
}  // namespace st
