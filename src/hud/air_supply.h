#pragma once
#include "game/game.h"

namespace st::air {
// The rooms under water show or hide the one air meter that spans them; hiding does not pause it.
void showMeter(Game& game, bool visible);
// The meter and its water lie over the scenery without taking presses.
void ignorePresses(Game& game);
}  // namespace st::air
