#pragma once
#include "game/game.h"

namespace st::music {
// The lost-foreground notice: the music stops and stays off until the player switches it on again.
void handleDeactivate(Game& game);
// The grinding of the statue, once.
void playGrind(Game& game);
}  // namespace st::music
