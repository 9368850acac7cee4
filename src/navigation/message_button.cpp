// The well's grate: a click only says what it is.
#include "game/registry.h"

namespace st {
namespace {

constexpr const char* kGrateMessage = "There's a grate over the hole.";

class MessageButton : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame != 1) return;
    clip_.stop();
    if (DisplayObject* b = named("btn1"))
      b->on(PointerEvent::Click, "b33BP", [this](DisplayObject&) { game_.setInfo(kGrateMessage); });
  }
};

const ControllerBinding binding({"_btnPresscopy24_275"}, [](Clip& c, Game& g) { return std::make_unique<MessageButton>(c, g); });

}  // namespace
}  // namespace st
