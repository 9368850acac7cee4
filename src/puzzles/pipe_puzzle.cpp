// The pipe wall of the river view: fifteen segments turned one position per press, their positions kept on the
// GameRoot for the run; and the lever beside it, which works only with every segment at position 1.
#include <string>

#include "game/registry.h"
#include "puzzles/pipe_state.h"
#include "state/record_keys.h"

namespace st {
namespace {

using pipes::kSegments;
constexpr int kStart = 2;
// Positions per segment (index = segment number); the straights have two.
constexpr int kPositions[kSegments + 1] = {0, 4, 4, 4, 4, 4, 2, 4, 4, 2, 2, 4, 2, 4, 4, 4};

class PipePuzzle : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame != 1) return;
    clip_.stop();
    for (int k = 1; k <= kSegments; ++k) {
      auto& value = game_.fields.ps[k];
      if (!value) value = kStart;
      showSegment(k);
      std::string name = "s" + std::to_string(k);
      if (DisplayObject* seg = named(name))
        seg->on(PointerEvent::Press, name + "Press", [this, k](DisplayObject&) { turn(k); });
    }
  }

 private:
  void showSegment(int k) {
    Clip* seg = namedClip("s" + std::to_string(k));
    if (seg && game_.fields.ps[k]) seg->gotoAndStop(*game_.fields.ps[k]);
  }

  void turn(int k) {
    auto& value = game_.fields.ps[k];
    if (!value) return;
    if (*value == kPositions[k]) value = 1;
    else if (*value < kPositions[k]) value = *value + 1;
    showSegment(k);
  }
};

class PipeLever : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame == 1) {
      if (record().is(keys::kLeverA99, 2.0)) clip_.gotoAndStop(2);
      else clip_.stop();
    }
    // The pulled look draws its handle elsewhere, with a `hit` of its own: it offers the same test again.
    attach();
  }

 private:
  void attach() {
    if (DisplayObject* hit = named("hit")) hit->on(PointerEvent::Click, "hitBP", [this](DisplayObject&) { hitBP(); });
  }
  void hitBP() {
    if (!pipes::circuitClosed(game_.fields)) {
      game_.setInfo("You pulled the lever but nothing happened.  ");
      return;
    }
    record().write(keys::kLeverA99, 2.0);
    game_.setInfo("You pulled the lever.  ");
    clip_.nextFrame();
  }
};

const ControllerBinding puzzle({"wallPipePuzzle_96"}, [](Clip& c, Game& g) { return std::make_unique<PipePuzzle>(c, g); });
const ControllerBinding lever({"leverMC4copy_288"}, [](Clip& c, Game& g) { return std::make_unique<PipeLever>(c, g); });

}  // namespace
}  // namespace st
