#pragma once
// The screens a player can reach next from the one shown: the backends make their pictures ahead, so that no room
// change waits for them. The game run hands `screensInReach` to its scene (`Scene::setReach`), which is how the
// backends learn it.
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/screens_in_reach.h"

namespace st {
// The label (or number, as text) of the screen shown first, then the ones reachable from it.
std::vector<std::string> likelyScreens(Game& game);
// The same as root frames, less the menu from a room (a step out of the game behind a fade, whose two full-screen
// rain layers alone would take a third of the window's budget; it appears within a few ticks), with the close-up
// views the screen shown can open.
ScreensInReach screensInReach(Game& game);
}  // namespace st
