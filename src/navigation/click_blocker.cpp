// A panel in a close-up view that takes clicks and does nothing with them, so the room beneath gets none.
#include "game/registry.h"

namespace st {
namespace {

class ClickBlocker : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame != 1) return;
    if (DisplayObject* b = named("blocker")) b->on(PointerEvent::Click, "blockerPress", [](DisplayObject&) {});
  }
};

const ControllerBinding binding({"bgBlock_9"}, [](Clip& c, Game& g) { return std::make_unique<ClickBlocker>(c, g); });

}  // namespace
}  // namespace st
