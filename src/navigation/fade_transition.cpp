// The fade of a room: held on its empty frame 1 until an arrow plays it; its frame 2 shows the arrow's target.
#include <string>

#include "game/registry.h"

namespace st {
namespace {

class FadeTransition : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame == 1) {
      clip_.stop();
    } else if (frame == 2) {
      std::string to = game_.fields.newPo;
      game_.show(to);  // the target's frame takes this fade off the stage with its room
    }
  }
};

const ControllerBinding binding({"fade1copy_227"}, [](Clip& c, Game& g) { return std::make_unique<FadeTransition>(c, g); });

}  // namespace
}  // namespace st
