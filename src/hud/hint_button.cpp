// The hint button on the HUD. A press shows, on the info line, a useful step worked out from the state as it is
// now (hint_choice.h); a second press on the same step says it more plainly, a third names the exact action,
// counted from the settings the locks show now. It works on the room screens and in their close-up views, and
// nowhere else.
#include "hud/hint_button.h"

#include <algorithm>
#include <cmath>

#include "game/registry.h"
#include "hud/hint_choice.h"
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
    hints::Facts facts{s, &game_.fields};
    const std::string last = s.text(hints::kStepKey).value_or("");
    auto choice = hints::choose(*table, facts, s.text(hints::kRouteKey).value_or(""), last);
    if (!choice) return;
    const hints::Entry& step = table->entries[choice->entry];
    int was = last == step.id ? s.whole(hints::kLevelKey, 0, 3).value_or(0) : 0;
    int level = std::clamp(was + 1, 1, 3);  // a fourth press repeats the third
    s.write(hints::kStepKey, step.id);
    s.write(hints::kLevelKey, level);
    if (choice->ownRoute) s.write(hints::kRouteKey, table->routes[choice->route].name);
    // Only a text not shown before in this game counts, however often the hints come back to it.
    std::string seen = s.text(hints::kSeenKey).value_or("");
    std::string mark = step.id + ":" + std::to_string(level);
    if ((" " + seen + " ").find(" " + mark + " ") == std::string::npos) {
      s.write(hints::kSeenKey, seen.empty() ? mark : seen + " " + mark);
      s.write(hints::kUsedKey, s.whole(hints::kUsedKey, 0, hints::kMostHints).value_or(0) + 1);
    }
    game_.setInfo(hints::render(step.texts[static_cast<size_t>(level - 1)], facts));
  }
};

const ControllerBinding binding({"HintButton"}, [](Clip& c, Game& g) { return std::make_unique<HintButton>(c, g); });

}  // namespace
}  // namespace st
