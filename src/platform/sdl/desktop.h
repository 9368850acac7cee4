#pragma once
#include "game/game_run.h"

namespace st {
// Runs the game in a window until it is closed. Returns the process exit status.
int runDesktop(const Library& library, const RunOptions& options);
}  // namespace st
