#pragma once
#include <string>

#include "game/game_run.h"

namespace st {
// Runs the game in a window until it is closed. Returns the process exit status.
struct DesktopOptions {
  int quitAfterTicks = 0;   // for smoke tests: close by itself after this many ticks
  std::string windowShot;   // and write what the window showed last to this PNG
};
int runDesktop(const Library& library, const RunOptions& options, const DesktopOptions& desktop = {});
}  // namespace st
