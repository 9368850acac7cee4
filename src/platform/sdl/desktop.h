#pragma once
#include <string>

#include "platform/content.h"
#include "platform/played_game.h"

namespace st {
// Runs the game in a window until it is closed. Returns the process exit status.
struct DesktopOptions {
  int quitAfterTicks = 0;   // for smoke tests: close by itself after this many ticks
  std::string windowShot;   // and write what the window showed last to this PNG
  std::string script;       // play this automation script in the window, a tick per frame; exit with its status
  std::string record;       // write what the player does as such a script
  bool stats = false;       // print the window's figures (presents, wake-ups, rasters, memory) on exit
  int statsFrom = 0;        // counted from this tick on (all but the peak memory), to leave the start-up out
  int width = 1280, height = 720;  // the window's first size
};
// `play` makes what the window plays once the window is up.
int runDesktop(const Library& library, const PlayedGameMaker& play, const DesktopOptions& desktop = {});
}  // namespace st
