#include "game/game_run.h"

#include "game/registry.h"

namespace st {

GameRun::GameRun(const Library& library, AlphaTester& hits, std::unique_ptr<SoundSystem> sound,
                 std::unique_ptr<Browser> browser, const RunOptions& options)
    : store_(options.makeStore ? options.makeStore() : std::make_unique<Store>(options.dataDir)),
      sound_(std::move(sound)),
      browser_(std::move(browser)),
      random_(options.seed) {
  // The game needs the scene and the scene's controllers need the game: build the scene with a factory that
  // reaches the game through this object.
  scene_ = std::make_unique<Scene>(
      library, [this](Clip& clip) { return makeController(clip, *game_); }, &hits);
  game_ = std::make_unique<Game>(*scene_, *store_, *sound_, *browser_, random_);
  // Every write made while a handler, a frame action or a tick runs is committed before the next input.
  scene_->setAfterEvent([this] { store_->commit(); });
  scene_->boot();
}

GameRun::~GameRun() {
  scene_.reset();  // controllers first: they refer to the game
  game_.reset();
  store_->commit();
}

}  // namespace st
