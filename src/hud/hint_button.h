#pragma once
// The HUD's hint button: each press names the next useful step, worked out from the record alone.
#include <string>

#include "game/game.h"

namespace st::hints {

// Record keys of our own: the step last hinted at, how plainly (1 to 3), how many different texts were shown,
// which ones ("3b:1 3b:2"), and the way out the hints keep to once they have chosen between the two.
inline constexpr const char* kStepKey = "hintStep";
inline constexpr const char* kLevelKey = "hintLevel";
inline constexpr const char* kUsedKey = "hintsUsed";
inline constexpr const char* kSeenKey = "hintsSeen";
inline constexpr const char* kRouteKey = "hintRoute";

// "1 hint", "3 hints"; nothing at all for none.
std::string countText(double used);
// The end screen: its `hintsText` shows the count of the game just finished (call before the record is cleared).
void showCount(Game& game);

}  // namespace st::hints
