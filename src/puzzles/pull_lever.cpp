// Levers pulled once for good: lever 1 in "m" and the three water levers that together open the floodgate.
#include <string>

#include "game/registry.h"
#include "state/record_keys.h"

namespace st {
namespace {

struct LeverDef {
  const char* artClass;
  const char* key;
};

const LeverDef kLevers[] = {
    {"leverMC4copy2_217", keys::kLever1},
    {"leverMC4copy3_296", keys::kLeverW1},
    {"leverMC4copy4_305", keys::kLeverW2},
    {"leverMC4copy5_309", keys::kLeverW3},
};

class PullLever : public GameController {
 public:
  PullLever(Clip& clip, Game& game, const LeverDef& def) : GameController(clip, game), def_(def) {}

  void frameAction(int frame) override {
    if (frame != 1) return;
    if (record().is(def_.key, 2.0)) clip_.gotoAndStop(2);
    else clip_.stop();
    if (DisplayObject* hit = named("hit")) hit->on(PointerEvent::Click, "hitBP", [this](DisplayObject&) { hitBP(); });
  }

 private:
  void hitBP() {
    record().write(def_.key, 2.0);
    game_.setInfo("You pulled the lever.  ");
    clip_.nextFrame();
  }

  const LeverDef& def_;
};

const bool registered = bindEachRow<PullLever>(kLevers);

}  // namespace
}  // namespace st
