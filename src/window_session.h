#pragma once
// What the window plays: the player's own game, or an automation script a tick at a time (its output and exit
// status exactly those of a headless run). The application's half of the desktop: the backend sees a PlayedGame.
#include <memory>
#include <optional>

#include "game/automation.h"
#include "platform/played_game.h"
#include "platform/sdl/desktop.h"

namespace st {

class WindowSession : public PlayedGame {
 public:
  WindowSession(const Library& lib, HitMasks& hits, Screenshots* shots, const RunOptions& options,
                const DesktopOptions& desktop);
  Scene& scene() override { return run().scene(); }
  void tick() override;
  bool scripted() const override { return script_ != nullptr; }
  std::optional<int> status() const override { return status_; }
  void deactivate() override;
  std::string notSaving() override { return run().store().notSaving(); }

 private:
  GameRun& run() { return script_ ? script_->current() : *run_; }
  std::unique_ptr<GameRun> run_;
  std::unique_ptr<Automation> script_;
  std::optional<int> status_;
};

}  // namespace st
