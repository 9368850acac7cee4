#pragma once
#include "game/game.h"

namespace st::pipes {
// The pipe positions live on the GameRoot for the run. A new game starts the wall again from position 2; a
// resumed game keeps the positions.
inline void atGameStart(Game& game, bool newGame) {
  if (newGame) game.fields.ps.fill(std::nullopt);
}
}  // namespace st::pipes
