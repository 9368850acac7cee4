// The garden stone: lifted (frame 2) it shows a worm about half of the times, drawn anew at every lift.
#include <cmath>

#include "game/registry.h"

namespace st {
namespace {

class WormStone : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame == 1) {
      clip_.stop();
    } else if (frame == 2) {
      DisplayObject* worm = named("worm");
      if (randomRange(1, 2) == 1 && worm) worm->setVisible(false);
    }
  }

 private:
  // A whole number from a to b inclusive, each equally likely.
  int randomRange(int a, int b) {
    return static_cast<int>(std::floor(game_.random.next() * (b - a + 1))) + a;
  }
};

const ControllerBinding binding({"stoneMove_312"}, [](Clip& c, Game& g) { return std::make_unique<WormStone>(c, g); });

}  // namespace
}  // namespace st
