// The air supply under water: the meter counts down one frame per tick from frame `o2`; at frame 1281 the
// player is thrown back to the courtyard. The bubbles start out of step; a scenery animation runs only while the
// air supply is on.
#include <cmath>

#include "game/registry.h"
#include "hud/air_supply.h"
#include "state/record_keys.h"

namespace st {
namespace {

constexpr int kOutOfAir = 1281;

class AirMeter : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    if (frame == 1) {
      SaveRecord& s = record();
      clip_.setMouseEnabled(false);
      if (auto* w = named("waterFilter")) w->setMouseEnabled(false);
      if (!s.is(keys::kAir, false)) clip_.gotoAndPlay(s.whole(keys::kO2, 1, clip_.totalFrames()).value_or(2));
      else clip_.stop();
    } else if (frame == 2) {
      clip_.play();
    } else if (frame == kOutOfAir) {
      game_.show("f");  // its entry switches the air off and clears the info line
      game_.setInfo("You ran out of air...");
      clip_.play();  // a meter still on screen passes on to frame 1, which now holds
    }
  }
};

class BubbleField : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    if (frame != 1) return;
    start("bubble2", std::ceil(game_.random.next() * 50) + 10);
    start("bubble3", std::ceil(game_.random.next() * 10) + 10);
    start("bubble5", std::ceil(game_.random.next() * 20) + 1);
  }

 private:
  void start(const char* name, double frame) {
    if (Clip* b = namedClip(name)) b->gotoAndPlay(static_cast<int>(frame));
  }
};

class AirGatedAnimation : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    if (frame != 1) return;
    if (!record().is(keys::kAir, false)) clip_.play();
    else clip_.stop();
  }
};

const ControllerBinding meter({"air_mc_297"}, [](Clip& c, Game& g) { return std::make_unique<AirMeter>(c, g); });
const ControllerBinding bubbles({"waterFilter_298"}, [](Clip& c, Game& g) { return std::make_unique<BubbleField>(c, g); });
const ControllerBinding gated({"Symbol25_302"}, [](Clip& c, Game& g) { return std::make_unique<AirGatedAnimation>(c, g); });

}  // namespace
}  // namespace st
