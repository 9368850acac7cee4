#pragma once
// What a window plays, as its backend sees it: a scene a tick at a time, which the player's input reaches unless
// a script plays it. The game's side (`WindowSession`, beside main) makes it; the backend knows no game rule.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/hit_masks.h"
#include "platform/scene.h"
#include "platform/screenshots.h"

namespace st {

class PlayedGame {
 public:
  virtual ~PlayedGame() = default;
  // The scene shown now (a script may start another run: ask each time).
  virtual Scene& scene() = 0;
  // One tick: of the game, or of the script.
  virtual void tick() = 0;
  // A script plays: the player's input is not passed on.
  virtual bool scripted() const = 0;
  // Set once a script has ended (or could not start): the exit status.
  virtual std::optional<int> status() const = 0;
  // The window went to the background or lost focus.
  virtual void deactivate() = 0;
  // Why progress is not being saved now ("" while it is): the window says so.
  virtual std::string notSaving() = 0;
};

// Made once the window has its hit masks (made by its workers) and its screenshot compositor.
using PlayedGameMaker = std::function<std::unique_ptr<PlayedGame>(HitMasks& hits, Screenshots* shots)>;

}  // namespace st
