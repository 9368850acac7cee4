// Small buttons that turn the clip they stand in one frame forward or back (the worm stone of the garden).
#include "game/registry.h"

namespace st {
namespace {

class PageButton : public GameController {
 public:
  PageButton(Clip& clip, Game& game, bool forward) : GameController(clip, game), forward_(forward) {}

  void frameAction(int frame) override {
    if (frame != 1) return;
    clip_.stop();
    if (DisplayObject* b = named("btn1")) b->on(PointerEvent::Click, "b33BP", [this](DisplayObject&) { b33BP(); });
  }

 private:
  void b33BP() {
    Clip* page = clip_.parent();
    if (!page) return;
    // The new frame may not hold this button: nothing of it is used afterwards.
    if (forward_) page->nextFrame();
    else page->prevFrame();
  }

  bool forward_;
};

const ControllerBinding next({"_NextFrame_313"}, [](Clip& c, Game& g) { return std::make_unique<PageButton>(c, g, true); });
const ControllerBinding prev({"prevFrame_314"}, [](Clip& c, Game& g) { return std::make_unique<PageButton>(c, g, false); });

}  // namespace
}  // namespace st
