#include "game/game_run.h"

#include "game/next_screens.h"
#include "game/registry.h"
#include "presentation/presentation.h"

namespace st {

GameRun::GameRun(const Library& library, AlphaTester& hits, std::unique_ptr<SoundSystem> sound,
                 std::unique_ptr<Browser> browser, const RunOptions& options)
    : store_(options.makeStore ? options.makeStore() : std::make_unique<Store>(options.dataDir)),
      sound_(std::move(sound)),
      browser_(std::move(browser)),
      haptics_(options.makeHaptics ? options.makeHaptics() : std::make_unique<RecordingHaptics>()),
      random_(options.seed) {
  // The game needs the scene and the scene's controllers need the game: build the scene with a factory that
  // reaches the game through this object.
  scene_ = std::make_unique<Scene>(
      library, [this](Clip& clip) { return makeController(clip, *game_); }, &hits);
  game_ = std::make_unique<Game>(*scene_, *store_, *sound_, *browser_, random_);
  // Effects read the scene and are told of the game's moments; they write nothing the game reads.
  if (options.presentation) {
    presentation_ = std::make_unique<Presentation>(*scene_, *haptics_);
    game_->cues = presentation_.get();
    scene_->setPresenter(presentation_.get());
  }
  // Every write made while a handler, a frame action or a tick runs is committed before the next input.
  scene_->setAfterEvent([this] { store_->commit(); });
  // What the backends make ahead.
  scene_->setReach([this] { return screensInReach(*game_); });
  scene_->boot();
}

GameRun::~GameRun() {
  scene_->setPresenter(nullptr);
  game_->cues = nullptr;
  presentation_.reset();  // it keeps copies of what was drawn, nothing of the scene's
  scene_.reset();  // controllers first: they refer to the game
  game_.reset();
  store_->commit();
}

}  // namespace st
