#pragma once
#include "game/game.h"

namespace st::pipes {
constexpr int kSegments = 15;
constexpr int kSolved = 1;
// Every segment at its solved position: the circuit from the river to the sluice is closed. Unset positions (the
// wall not yet shown in this run) count as not solved.
inline bool circuitClosed(const GameFields& fields) {
  for (int k = 1; k <= kSegments; ++k)
    if (fields.ps[k] != kSolved) return false;
  return true;
}

// The pipe positions live on the GameRoot for the run. A new game starts the wall again from position 2; a
// resumed game keeps the positions.
inline void atGameStart(Game& game, bool newGame) {
  if (newGame) game.fields.ps.fill(std::nullopt);
}
}  // namespace st::pipes
