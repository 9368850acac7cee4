#pragma once
// What the window plays: the player's own game, or an automation script a tick at a time (its output and exit
// status exactly those of a headless run).
#include <memory>
#include <optional>

#include "game/automation.h"
#include "platform/hit_masks.h"
#include "platform/sdl/desktop.h"

namespace st {

class WindowSession {
 public:
  WindowSession(const Library& lib, HitMasks& hits, Screenshots* shots, const RunOptions& options,
                const DesktopOptions& desktop);
  bool scripted() const { return script_ != nullptr; }
  // Set once a script has ended (or could not start).
  std::optional<int> status() const { return status_; }
  GameRun& run() { return script_ ? script_->current() : *run_; }
  // One tick: of the game, or of the script (running its lines up to the next tick).
  void tick();

 private:
  std::unique_ptr<GameRun> run_;
  std::unique_ptr<Automation> script_;
  std::optional<int> status_;
};

}  // namespace st
