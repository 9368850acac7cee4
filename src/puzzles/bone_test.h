#pragma once
#include "game/game.h"

namespace st::bones {
// The GameRoot's per-tick test `handleCollision`: the disk in the stone set shows while all seven bones
// overlap the platform. Attached on entering room "f", detached on entering "c", "j" and the menu.
void startTest(Game& game);
void stopTest(Game& game);
void handleCollision(Game& game);
}  // namespace st::bones
