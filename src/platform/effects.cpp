/*
 * Keeps, moves and fades display list items. KeptFrame::assign copies a list with its texts, and
 * addKept later merges chosen copies into a live list. Those still point at the kept strings, so
 * the KeptFrame must not be reassigned or destroyed while that list is in use. Kept items have no
 * obj, so drawnFor is false for them and has to be asked through the tag during assign.
 */
#include "platform/effects.h"

#include <algorithm>

#include "platform/display.h"

namespace st {

KeptFrame::KeptFrame(const DisplayList& list, const std::function<bool(const DrawItem&)>& tag) { assign(list, tag); }

void KeptFrame::assign(const DisplayList& list, const std::function<bool(const DrawItem&)>& tag) {
  items_.clear();
  tagged_.clear();
  size_t texts = static_cast<size_t>(
      std::count_if(list.items.begin(), list.items.end(), [](const DrawItem& it) { return it.text != nullptr; }));
  // Growing inside the loop could move the strings and leave items already copied with dangling
  // pointers.
  if (texts_.size() < texts) texts_.resize(texts);
  size_t t = 0;
  for (const DrawItem& it : list.items) {
    tagged_.push_back(tag && tag(it));
    DrawItem copy = it;
    copy.obj = nullptr;
    if (it.text) {
      texts_[t] = *it.text;  // the string's own room is reused
      copy.text = &texts_[t++];
    }
    items_.push_back(copy);
  }
}

Rect KeptFrame::bounds(bool all) const {
  Rect r;
  for (size_t i = 0; i < items_.size(); ++i)
    if (all || tagged(i)) r = r.united(items_[i].stageBox());
  return r;
}

bool drawnFor(const DrawItem& item, const DisplayObject& ancestor) {
  for (const DisplayObject* o = item.obj; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

Affine scaleAbout(Point c, double s) { return {s, 0, 0, s, c.x * (1 - s), c.y * (1 - s)}; }
Affine translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }

Affine fitInto(const Rect& from, const Rect& to) {
  if (from.empty()) return translation(to.centre().x - from.centre().x, to.centre().y - from.centre().y);
  // The larger ratio covers `to`: 100x50 into 200x200 takes max(2, 4) = 4 and becomes 400x200,
  // spilling over in width.
  double s = std::max(to.w / from.w, to.h / from.h);
  Point a = from.centre(), b = to.centre();
  return {s, 0, 0, s, b.x - s * a.x, b.y - s * a.y};
}

void moveItems(DisplayList& list, const std::function<bool(const DrawItem&)>& which, const Affine& move,
               double alpha) {
  for (DrawItem& it : list.items) {
    if (!which(it)) continue;
    if (it.isShape()) it.shape.box = move.mapRect(it.shape.box);
    else it.world = move * it.world;
    it.alpha *= alpha;
  }
}

Rect boundsOf(const DisplayList& list, const std::function<bool(const DrawItem&)>& which) {
  Rect r;
  for (const DrawItem& it : list.items)
    if (which(it)) r = r.united(it.stageBox());
  return r;
}

void addKept(DisplayList& list, const KeptFrame& kept, const std::function<bool(size_t)>& which, const Affine& move,
             double alpha, size_t at) {
  // Added at the end, then turned into place: no list of its own each tick that a crossfade runs.
  const size_t from = list.items.size();
  for (size_t i = 0; i < kept.items().size(); ++i) {
    if (!which(i)) continue;
    DrawItem it = kept.items()[i];
    if (it.isShape()) it.shape.box = move.mapRect(it.shape.box);
    else it.world = move * it.world;
    it.alpha *= alpha;
    if (it.alpha > 0.001) list.items.push_back(it);
  }
  // The default `at` is the largest size_t, so the new items stay last. With 5 old items, 2 added
  // and at = 2, the new ones land at 2 and 3 and the old 2 to 4 move to 4 to 6.
  if (at < from)
    std::rotate(list.items.begin() + static_cast<long>(at), list.items.begin() + static_cast<long>(from),
                list.items.end());
}

}  // namespace st
