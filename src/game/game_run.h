#pragma once
// One run of the application: the scene, the record's store, the facilities and the game, wired together.
// Dropping a GameRun and making a new one is exactly a restart (the content and its rasters are kept, being
// read-only).
#include <filesystem>
#include <functional>
#include <memory>

#include "game/game.h"
#include "platform/content.h"
#include "platform/scene.h"

namespace st {

class Presentation;

struct RunOptions {
  std::filesystem::path dataDir;
  std::uint64_t seed = 0x5eed5eedULL;
  // Where the record lives when not in dataDir (the browser's storage, an in-memory store for scripts).
  std::function<std::unique_ptr<Store>()> makeStore;
  // The device's vibration (the browser's); without it, patterns are only recorded (desktop, headless).
  std::function<std::unique_ptr<Haptics>()> makeHaptics;
  // Motion and feedback over the game (src/presentation/); off only to prove that the game is the same without.
  bool presentation = true;
};

class GameRun {
 public:
  GameRun(const Library& library, AlphaTester& hits, std::unique_ptr<SoundSystem> sound,
          std::unique_ptr<Browser> browser, const RunOptions& options);
  ~GameRun();

  Scene& scene() { return *scene_; }
  Game& game() { return *game_; }
  Store& store() { return *store_; }
  SoundSystem& sound() { return *sound_; }
  Browser& browser() { return *browser_; }
  Random& random() { return random_; }
  Haptics& haptics() { return *haptics_; }
  Presentation* presentation() { return presentation_.get(); }

 private:
  std::unique_ptr<Store> store_;
  std::unique_ptr<SoundSystem> sound_;
  std::unique_ptr<Browser> browser_;
  std::unique_ptr<Haptics> haptics_;
  Random random_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Presentation> presentation_;
};

}  // namespace st
