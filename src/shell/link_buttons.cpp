// The logos and the walkthrough badge open web pages through the platform's safe browser call.
#include "game/registry.h"

namespace st {
namespace {

class LogoLink : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    // A call for any other frame returns before attaching, so the press handler goes on only from
    // frame 1.
    if (frame != 1) return;
    // named may find no such child; the clip then simply has no link.
    if (auto* logo = named("logo"))
      logo->on(PointerEvent::Press, "logoPress", [this](DisplayObject&) { game_.browser.open(game_.fields.link2, ""); });
  }
};

class WalkthroughButton : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    if (frame != 1) return;
    if (auto* b = named("wtbtn"))
      b->on(PointerEvent::Press, "wtbtnPress",
            [this](DisplayObject&) { game_.browser.open(game_.fields.linkWt, "_blank"); });
  }
};

// Both art classes get the same controller type, and every call of the factory makes a new
// LogoLink for the clip and game it is given.
const ControllerBinding logos({"Logo2copy2_169", "Logo2copy_4"},
                              [](Clip& c, Game& g) { return std::make_unique<LogoLink>(c, g); });
const ControllerBinding help({"helpBtnMc_172"}, [](Clip& c, Game& g) { return std::make_unique<WalkthroughButton>(c, g); });

}  // namespace
}  // namespace st
