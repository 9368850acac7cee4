// The close-up views: frame 1 is closed, every other frame one view over the room.
#include "game/registry.h"

namespace st {
namespace {

class ZoomView : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame == 1) {
      clip_.stop();
    } else if (frame == 2) {
      // The background takes the click so that the room beneath gets none.
      if (DisplayObject* bg = named("bg")) bg->on(PointerEvent::Click, "bgBP", [](DisplayObject&) {});
    }
  }
};

const ControllerBinding binding({"zooms_92"}, [](Clip& c, Game& g) { return std::make_unique<ZoomView>(c, g); });

}  // namespace
}  // namespace st
