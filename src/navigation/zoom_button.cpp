// Buttons in the rooms that open a close-up view at its label.
#include <string>

#include "game/registry.h"

namespace st {
namespace {

struct Zoom {
  const char* artClass;
  const char* view;
};
const Zoom kZooms[] = {
    {"_btnPresscopy25_204", "riverPuzzle"},
    {"_btnPresscopy28_269", "chest1"},
    {"_btnPresscopy29_304", "chest2"},
    {"zoomShedBtn", "shed"},
    {"zoomCrateBtn", "crate"},
};

class ZoomButton : public GameController {
 public:
  ZoomButton(Clip& clip, Game& game, std::string view) : GameController(clip, game), view_(std::move(view)) {}

  void frameAction(int frame) override {
    if (frame != 1) return;
    clip_.stop();
    if (DisplayObject* b = named("btn1")) b->on(PointerEvent::Click, "b33BP", [this](DisplayObject&) { b33BP(); });
  }

 private:
  void b33BP() {
    if (Clip* zooms = game_.root().childClip("zooms")) zooms->gotoAndStop(view_);
  }

  std::string view_;
};

const bool registered = [] {
  for (const Zoom& z : kZooms) {
    const char* view = z.view;
    ControllerBinding reg({z.artClass}, [view](Clip& c, Game& g) { return std::make_unique<ZoomButton>(c, g, view); });
  }
  return true;
}();

}  // namespace
}  // namespace st
