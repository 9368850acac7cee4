#include "game/next_screens.h"

#include <algorithm>

#include "navigation/rooms.h"
#include "state/record_keys.h"

namespace st {

std::vector<std::string> likelyScreens(Game& game) {
  Clip& root = game.root();
  std::string shown = root.currentLabel();
  std::vector<std::string> out;
  auto add = [&](const std::string& l) {
    if (!l.empty() && std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
  };
  add(shown.empty() ? std::to_string(root.currentFrame()) : shown);
  std::string saved = game.record().text(keys::kPo).value_or("f");
  if (rooms::isRoom(shown)) {
    for (auto& r : rooms::table())
      if (shown == r.label) {
        add(r.right);
        add(r.left);
        add(r.up);
        add(r.down);
      }
    // The jump buttons of the level: the well, the breach, the crack and the crawl-hole.
    static const std::pair<const char*, const char*> jumps[] = {{"f", "j"}, {"j", "u"}, {"u", "o"}, {"g", "e"}};
    for (auto& [from, to] : jumps)
      if (shown == from) add(to);
    add("f");  // out of air
    add("menuz");
  } else if (shown == "end") {
    add("intro");
  } else {
    add("menuz");
    add("intro");
    add(rooms::isRoom(saved) ? saved : "f");
  }
  return out;
}

}  // namespace st
