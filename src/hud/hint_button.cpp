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
#include "state/record_keys.h"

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
    t->setText(countText(game.record().number(keys::kHintsUsed).value_or(0)));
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
    const std::string last = s.text(keys::kHintStep).value_or("");
    auto choice = hints::choose(*table, facts, s.text(keys::kHintRoute).value_or(""), last);
    if (!choice) return;
    const hints::Entry& step = table->entries[choice->entry];
    int was = last == step.id ? s.whole(keys::kHintLevel, 0, 3).value_or(0) : 0;
    int level = std::clamp(was + 1, 1, 3);  // a fourth press repeats the third
    s.write(keys::kHintStep, step.id);
    s.write(keys::kHintLevel, level);
    if (choice->ownRoute) s.write(keys::kHintRoute, table->routes[choice->route].name);
    // Only a text not shown before in this game counts, however often the hints come back to it.
    std::string seen = s.text(keys::kHintsSeen).value_or("");
    std::string mark = step.id + ":" + std::to_string(level);
    if ((" " + seen + " ").find(" " + mark + " ") == std::string::npos) {
      s.write(keys::kHintsSeen, seen.empty() ? mark : seen + " " + mark);
      s.write(keys::kHintsUsed, s.whole(keys::kHintsUsed, 0, hints::kMostHints).value_or(0) + 1);
    }
    game_.setInfo(hints::render(step.texts[static_cast<size_t>(level - 1)], facts));
  }
};

const ControllerBinding binding({"HintButton"}, [](Clip& c, Game& g) { return std::make_unique<HintButton>(c, g); });

}  // namespace
}  // namespace st
