#include "platform/screens_in_reach.h"

#include <set>

#include "platform/display_list.h"

namespace st {

namespace {
// The placement of the views clip on the root, on `rootFrame` (any frame if negative).
const Placement* viewsOn(const Library& lib, const std::string& name, int rootFrame) {
  if (!lib.root || name.empty()) return nullptr;
  for (auto& p : lib.root->children)
    if (p.name == name && p.symbol && (rootFrame < 0 || p.onFrame(rootFrame))) return &p;
  return nullptr;
}
}  // namespace

const std::vector<const Symbol*>& PicturesInReach::screen(int rootFrame, const ScreensInReach& reach) {
  auto key = std::make_pair(reach.viewsClip, rootFrame);
  auto it = screens_.find(key);
  if (it != screens_.end()) return it->second;
  std::vector<const Symbol*> images;
  std::set<const Symbol*> seen;
  if (lib_.root)
    for (auto& p : lib_.root->children) {
      if (!p.onFrame(rootFrame) || !p.symbol) continue;
      if (reach.viewsClip.empty() || p.name != reach.viewsClip) {
        picturesOf(*p.symbol, images, seen);
        continue;
      }
      for (auto& c : p.symbol->children)
        if (c.onFrame(reach.closedFrame) && c.symbol) picturesOf(*c.symbol, images, seen);
    }
  return screens_.emplace(key, std::move(images)).first->second;
}

const std::vector<const Symbol*>& PicturesInReach::view(int viewFrame, const ScreensInReach& reach) {
  auto key = std::make_pair(reach.viewsClip, viewFrame);
  auto it = views_.find(key);
  if (it != views_.end()) return it->second;
  std::vector<const Symbol*> images;
  std::set<const Symbol*> seen;
  if (const Placement* v = viewsOn(lib_, reach.viewsClip, -1))
    for (auto& c : v->symbol->children)
      if (c.onFrame(viewFrame) && c.symbol) picturesOf(*c.symbol, images, seen);
  return views_.emplace(key, std::move(images)).first->second;
}

std::vector<const Symbol*> PicturesInReach::plan(const ScreensInReach& reach, size_t* shownCount) {
  std::vector<const Symbol*> out;
  std::set<const Symbol*> seen;
  auto add = [&](const std::vector<const Symbol*>& symbols) {
    for (const Symbol* s : symbols)
      if (seen.insert(s).second) out.push_back(s);
  };
  for (size_t i = 0; i < reach.rootFrames.size(); ++i) {
    add(screen(reach.rootFrames[i], reach));
    if (i == 0) {
      for (int v : reach.views) add(view(v, reach));
      if (shownCount) *shownCount = out.size();
    }
  }
  if (shownCount && reach.rootFrames.empty()) *shownCount = 0;
  return out;
}

}  // namespace st
