#include "game/next_screens.h"

#include <algorithm>
#include <cstdlib>

#include "navigation/rooms.h"
#include "navigation/zoom_button.h"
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
  // A root that plays on (the boot and the splash) shows its next frame by itself.
  if (root.playing() && root.currentFrame() < root.totalFrames()) {
    std::string next = root.symbol().labelOfFrame(root.currentFrame() + 1);
    add(next.empty() ? std::to_string(root.currentFrame() + 1) : next);
  }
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
    // Out of air, while the air runs (a dive): the courtyard, behind a fade from black.
    if (!game.record().is("air", false)) add("f");
    add("menuz");
  } else if (shown == "end") {
    add("intro");
  } else if (auto menu = root.symbol().frameOfLabel("menuz"); menu && root.currentFrame() < *menu) {
    // The boot and the splash play on to the menu; the game is a step further.
    add("menuz");
  } else {
    add("menuz");
    add("intro");
    add(rooms::isRoom(saved) ? saved : "f");
  }
  return out;
}

ScreensInReach screensInReach(Game& game) {
  const Symbol& root = game.root().symbol();
  ScreensInReach reach;
  std::string shown = game.root().currentLabel();
  for (const std::string& label : likelyScreens(game)) {
    if (label == "menuz" && rooms::isRoom(shown)) continue;
    auto f = root.frameOfLabel(label);
    reach.rootFrames.push_back(f ? *f : std::atoi(label.c_str()));
  }
  // The close-up views are the frames of the clip "zooms"; its frame 1 is none open.
  reach.viewsClip = "zooms";
  reach.closedFrame = 1;
  for (const Placement& p : root.children)
    if (p.name == reach.viewsClip && p.symbol) {
      for (const std::string& v : likelyViews(game))
        if (auto f = p.symbol->frameOfLabel(v)) reach.views.push_back(*f);
      break;
    }
  return reach;
}

}  // namespace st
