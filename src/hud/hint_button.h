#pragma once
// The HUD's hint button: each press names the next useful step, worked out from the record alone.
#include <string>

#include "game/game.h"

namespace st::hints {

// "1 hint", "3 hints"; nothing at all for none.
std::string countText(double used);
// The end screen: its `hintsText` shows the count of the game just finished (call before the record is cleared).
void showCount(Game& game);

}  // namespace st::hints
