// The note beside letter-wheel lock 1: a completed click on it puts the lock's letters, shuffled, on the info line.
#include "game/registry.h"

namespace st {
namespace {

// The letters of lock 1's word WAVES in the order the note gives them.
constexpr const char* kClue = "VESAW???";

class ClueButton : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame != 1) return;
    clip_.stop();
    if (DisplayObject* b = named("btn1"))
      b->on(PointerEvent::Click, "btn1BP", [this](DisplayObject&) { game_.setInfo(kClue); });
  }
};

const ControllerBinding binding({"text1copy26_135"}, [](Clip& c, Game& g) { return std::make_unique<ClueButton>(c, g); });

}  // namespace
}  // namespace st
