#pragma once
// The 21 rooms: the movement table and what entering each room does.
#include <array>
#include <string>

#include "game/game.h"

namespace st::rooms {

struct Row {
  const char* label;
  const char *right, *left, *up, *down;
};
// Frames 7 ("a") to 27 ("u") in letter order.
const std::array<Row, 21>& table();
bool isRoom(const std::string& label);
// The entry action of a room frame, run each time it is shown.
void enter(Game& game, const std::string& label);

}  // namespace st::rooms
