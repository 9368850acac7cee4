// The stick in an inventory place shows the burning torch while `torch` is 1, read whenever it shows frame 1.
#include "game/registry.h"
#include "state/record_keys.h"

namespace st {
namespace {

class TorchIcon : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    if (frame != 1) return;
    if (record().is(keys::kTorch, 1.0)) clip_.gotoAndStop(2);
    else clip_.stop();
  }
};

const ControllerBinding binding({"i10_122"}, [](Clip& c, Game& g) { return std::make_unique<TorchIcon>(c, g); });

}  // namespace
}  // namespace st
