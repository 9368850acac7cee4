// The back button of every close-up view: closes it, solved or not.
#include "game/registry.h"

namespace st {
namespace {

class ZoomBackButton : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame != 1) return;
    if (DisplayObject* b = named("backBtn")) b->on(PointerEvent::Click, "backBtnBP", [this](DisplayObject&) { backBtnBP(); });
  }

 private:
  void backBtnBP() {
    if (Clip* zooms = game_.root().childClip("zooms")) zooms->gotoAndStop(1);  // this button leaves with the view
  }
};

const ControllerBinding binding({"backBtnMainMC_94"}, [](Clip& c, Game& g) { return std::make_unique<ZoomBackButton>(c, g); });

}  // namespace
}  // namespace st
