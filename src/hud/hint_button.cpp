// The hint button on the HUD. A press shows, on the info line, the next useful step from the saved progress; a
// second press on the same step says it more plainly, a third names the exact action. It works on the room
// screens and in their close-up views, and nowhere else.
#include "hud/hint_button.h"

#include <algorithm>
#include <cmath>

#include "game/registry.h"
#include "hud/hint_table.h"
#include "navigation/rooms.h"

namespace st {
namespace hints {

// More presses than a game holds; a count past it is not one a record of ours carries.
constexpr int kMostHints = 1'000'000;

std::string countText(double used) {
  int n = wholeIn(used, 0, kMostHints).value_or(0);  // a count no game reaches reads as none
  if (n == 0) return "";
  return std::to_string(n) + (n == 1 ? " hint" : " hints");
}

void showCount(Game& game) {
  if (DisplayObject* t = game.root().child("hintsText"))
    t->setText(countText(game.record().number(kUsedKey).value_or(0)));
}

}  // namespace hints

namespace {

class HintButton : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame != 1) return;
    clip_.on(PointerEvent::Press, "hintBtnPress", [this](DisplayObject&) { hintBtnPress(); });
  }

 private:
  void hintBtnPress() {
    if (!rooms::isRoom(game_.root().currentLabel())) return;  // the menu, the intro, the end screen
    auto table = hints::forContent(game_.scene.library().contentDir);
    if (!table) return;
    SaveRecord& s = record();
    const hints::Entry* step = hints::next(*table, s);
    if (!step) return;
    int was = s.is(hints::kStepKey, step->id) ? s.whole(hints::kLevelKey, 0, 3).value_or(0) : 0;
    int level = std::clamp(was + 1, 1, 3);
    s.write(hints::kStepKey, step->id);
    s.write(hints::kLevelKey, level);
    // Only a text not shown yet for this step counts: a fourth press repeats the third.
    if (level > was) s.write(hints::kUsedKey, s.whole(hints::kUsedKey, 0, hints::kMostHints).value_or(0) + 1);
    game_.setInfo(step->texts[static_cast<size_t>(level - 1)]);
  }
};

const ControllerBinding binding({"HintButton"}, [](Clip& c, Game& g) { return std::make_unique<HintButton>(c, g); });

}  // namespace
}  // namespace st
