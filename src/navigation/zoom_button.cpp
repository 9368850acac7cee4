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
  ZoomButton(Clip& clip, Game& game, const Zoom& zoom) : GameController(clip, game), view_(zoom.view) {}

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

const bool registered = bindEachRow<ZoomButton>(kZooms);

}  // namespace
}  // namespace st
