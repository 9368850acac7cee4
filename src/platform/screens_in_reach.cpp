/*
 * Walks the library's placements to find the pictures that stay fixed behind everything and those
 * the reachable screens need. fixedBackdrops notes every way a picture is reached, then keeps the
 * ones reached by fixed placements alone that cover the drawn area. PicturesInReach::plan joins
 * the lists of screen and view into one without repeats, in order of need. Those lists are built
 * on first use and then kept, so they hold good as long as the library stays unchanged.
 */
#include "platform/screens_in_reach.h"

#include <set>

#include "platform/display_list.h"

namespace st {

namespace {
// The placement of the views clip on the root, on `rootFrame` (any frame if negative).
const Placement* viewsOn(const Library& lib, const std::string& name, int rootFrame) {
  // The result points into the library's own children, and the first placement that matches wins.
  if (!lib.root || name.empty()) return nullptr;
  for (auto& p : lib.root->children)
    if (p.name == name && p.symbol && (rootFrame < 0 || p.onFrame(rootFrame))) return &p;
  return nullptr;
}
// A tween rules a placement out even when its own values are neutral, because it can move between
// frames.
bool atOrigin(const Placement& p) {
  return p.x == 0 && p.y == 0 && p.rotation == 0 && p.scaleX == 1 && p.scaleY == 1 && !p.tween;
}

// Sorts every picture under `s` into those reached only by placements at the origin and those reached otherwise.
void sortPlaced(const Symbol& s, bool fixed, std::set<std::pair<const Symbol*, bool>>& seen,
                std::set<const Symbol*>& fixedOnes, std::set<const Symbol*>& movedOnes) {
  // Keyed by symbol and way reached, so a shared symbol is walked at most twice. With the symbol
  // alone as key, a second, moved use would go unnoticed.
  if (!seen.insert({&s, fixed}).second) return;
  if (s.kind == Symbol::Kind::Image) (fixed ? fixedOnes : movedOnes).insert(&s);
  // A button's looks are drawn pressed at another scale.
  if (s.up) sortPlaced(*s.up, false, seen, fixedOnes, movedOnes);
  if (s.down) sortPlaced(*s.down, false, seen, fixedOnes, movedOnes);
  bool clip = s.kind == Symbol::Kind::Clip;
  // One placement off the origin makes everything below it count as moved.
  for (auto& c : s.children)
    if (c.symbol) sortPlaced(*c.symbol, fixed && clip && atOrigin(c), seen, fixedOnes, movedOnes);
}
}  // namespace

std::set<const Symbol*> fixedBackdrops(const Library& lib, const std::string& viewsClip) {
  std::set<const Symbol*> fixedOnes, movedOnes, out;
  std::set<std::pair<const Symbol*, bool>> seen;
  if (lib.root)
    for (auto& p : lib.root->children)
      if (p.symbol) sortPlaced(*p.symbol, atOrigin(p) && (viewsClip.empty() || p.name != viewsClip), seen, fixedOnes, movedOnes);
  Rect area = drawnArea(lib);
  for (const Symbol* s : fixedOnes)
    if (!movedOnes.count(s) && s->rect.x <= area.x && s->rect.y <= area.y && s->rect.right() >= area.right() &&
        s->rect.bottom() >= area.bottom())
      out.insert(s);
  return out;
}

const std::vector<const Symbol*>& PicturesInReach::screen(int rootFrame, const ScreensInReach& reach) {
  // closedFrame is not part of the key, so it has to stay the same for a given views clip.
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
  // Adding to a std::map moves no other entry, so references handed out earlier stay valid.
  return screens_.emplace(key, std::move(images)).first->second;
}

const std::vector<const Symbol*>& PicturesInReach::view(int viewFrame, const ScreensInReach& reach) {
  auto key = std::make_pair(reach.viewsClip, viewFrame);
  auto it = views_.find(key);
  if (it != views_.end()) return it->second;
  std::vector<const Symbol*> images;
  std::set<const Symbol*> seen;
  // The views clip is looked up on any root frame, as its frames' pictures do not depend on the
  // screen.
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
  // With rootFrames {5, 2} and views {1, 3} the order is screen 5, view 1, view 3, screen 2, and
  // the count is taken before screen 2.
  for (size_t i = 0; i < reach.rootFrames.size(); ++i) {
    add(screen(reach.rootFrames[i], reach));
    if (i == 0) {
      for (int v : reach.views) add(view(v, reach));
      if (shownCount) *shownCount = out.size();
    }
  }
  // Without root frames the loop never runs, so the count is set here.
  if (shownCount && reach.rootFrames.empty()) *shownCount = 0;
  return out;
}

}  // namespace st
