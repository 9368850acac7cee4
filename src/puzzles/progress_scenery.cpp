// Scenery that shows how far the player has come, before a mechanism's own look changes: the gatehouse's three
// sight glasses fill as their sluice levers are pulled, the idol's eyes light brighter with each disk set into
// its chest, and water stands in the pipe wall once its circuit is closed, before the lever lets it through.
// Each clip shows its children `lit1`..`litN` from the game's state, watched on every tick (the state changes
// while the clip is on screen: a disk set in front of the idol, a segment turned). Looks only: no key is written.
#include <string>

#include "game/registry.h"
#include "puzzles/pipe_state.h"
#include "state/record_keys.h"

namespace st {
namespace {

enum class Shows { EachBit, OneLevel };  // `litK` shows while bit K-1 is set / only `litN` for the level N

struct ProgressDef {
  const char* artClass;
  Shows shows;
  unsigned (*state)(Game&);
};

unsigned done(Game& g, const char* key) { return g.record().is(key, 2) ? 1u : 0u; }

const ProgressDef kProgress[] = {
    {"lifeSluiceGauges", Shows::EachBit,
     [](Game& g) { return done(g, keys::kLeverW1) | done(g, keys::kLeverW2) << 1 | done(g, keys::kLeverW3) << 2; }},
    {"lifeIdolEyes", Shows::OneLevel,
     [](Game& g) { return done(g, keys::kItm6) + done(g, keys::kItm7) + done(g, keys::kItm8); }},
    {"lifePipeWater", Shows::EachBit, [](Game& g) { return pipes::circuitClosed(g.fields) ? 1u : 0u; }},
};

class ProgressScenery : public GameController {
 public:
  ProgressScenery(Clip& clip, Game& game, const ProgressDef& def) : GameController(clip, game), def_(def) {}

  // The clip has two frames and loops: this runs on every tick.
  void frameAction(int) override {
    unsigned state = def_.state(game_);
    if (state == shown_) return;
    shown_ = state;
    for (int k = 1;; ++k) {
      DisplayObject* lit = named("lit" + std::to_string(k));
      if (!lit) break;
      bool on = def_.shows == Shows::EachBit ? (state >> (k - 1) & 1u) != 0 : static_cast<unsigned>(k) == state;
      lit->setVisible(on);
    }
  }

 private:
  const ProgressDef& def_;
  unsigned shown_ = ~0u;
};

const bool registered = bindEachRow<ProgressScenery>(kProgress);

}  // namespace
}  // namespace st
