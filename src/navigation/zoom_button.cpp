// Buttons in the rooms that open a close-up view at its label.
#include <algorithm>
#include <string>
#include <vector>

#include "navigation/zoom_button.h"

#include "game/registry.h"

namespace st {
namespace {

// Ties a button's art class to the label it opens in the zooms clip. The click binding and the
// search in zoomButtonsIn both read these rows, so a new row takes part in both.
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
    // The click is bound on frame 1 alone, where the clip also stops.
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

// Hidden ones too: a button that appears later (a chest opened) opens its view soon after.
void zoomButtonsIn(const DisplayObject& obj, std::vector<std::string>& views) {
  // A removed object ends the walk for its whole subtree.
  if (obj.removed()) return;
  // Each view is listed once: with "chest1" already in the list, a button for it adds nothing.
  for (const Zoom& z : kZooms)
    if (obj.artClass() == z.artClass && std::find(views.begin(), views.end(), z.view) == views.end())
      views.push_back(z.view);
  if (auto* c = dynamic_cast<const Clip*>(&obj))
    for (auto& ch : c->children()) zoomButtonsIn(*ch, views);
}

}  // namespace

std::vector<std::string> likelyViews(Game& game) {
  std::vector<std::string> views;
  if (Clip* zooms = game.root().childClip("zooms")) {
    std::string open = zooms->currentLabel();
    if (!open.empty()) views.push_back(open);
  }
  // The walk comes after the open view is pushed, which keeps that view at the front.
  zoomButtonsIn(game.root(), views);
  return views;
}
}  // namespace st
