/*
 * Finds the rectangles of the output to repaint between two frames. Drawings with equal identities
 * are paired across the frames, the largest set of pairs whose stacking order held is kept, and
 * the bounds of the rest become damage, clipped to the output and merged. The steps share member
 * vectors: the pairs must be complete before longestIncreasing runs, and its result in lis_
 * indexes the pairs, not the drawings.
 */
#include "platform/sdl/frame_damage.h"

#include <algorithm>

namespace st {

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
  int r = std::min(a.x + a.w, b.x + b.w), bo = std::min(a.y + a.h, b.y + b.h);
  if (r <= l || bo <= t) return {};
  return {l, t, r - l, bo - t};
}

namespace {
PixelRect unite(const PixelRect& a, const PixelRect& b) {
  int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  int r = std::max(a.x + a.w, b.x + b.w), bo = std::max(a.y + a.h, b.y + b.h);
  return {l, t, r - l, bo - t};
}
// Touching edges count as meeting: a box from 0 to 50 joins one that starts at 50.
bool meet(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}
}  // namespace

void FrameDamage::longestIncreasing() {
  // Indices into pairedOld_ of a longest strictly increasing subsequence, into lis_.
  tails_.clear();
  prev_.assign(pairedOld_.size(), SIZE_MAX);
  for (size_t i = 0; i < pairedOld_.size(); ++i) {
    // tails_[n] indexes the smallest value that ends an increasing run of n + 1 entries. For old
    // places 2, 0, 1 it goes {0}, {1}, {1, 2}; following prev_ back from 2 gives lis_ = {1, 2}, so
    // only the drawing from old place 2 is repainted.
    auto it = std::lower_bound(tails_.begin(), tails_.end(), pairedOld_[i],
                               [&](size_t t, size_t v) { return pairedOld_[t] < v; });
    if (it != tails_.begin()) prev_[i] = *(it - 1);
    if (it == tails_.end()) tails_.push_back(i);
    else *it = i;
  }
  lis_.clear();
  for (size_t i = tails_.empty() ? SIZE_MAX : tails_.back(); i != SIZE_MAX; i = prev_[i]) lis_.push_back(i);
  std::reverse(lis_.begin(), lis_.end());
}

const std::vector<PixelRect>& FrameDamage::compute(const std::vector<DrawnBox>& before,
                                                    const std::vector<DrawnBox>& after, const PixelRect& output) {
  // Pair each new drawing with the earliest unpaired identical old one: the old ones sorted by identity, then
  // by their place, and taken in that order.
  olds_.clear();
  for (size_t i = 0; i < before.size(); ++i) olds_.push_back({before[i].identity, i});
  std::sort(olds_.begin(), olds_.end());
  taken_.assign(olds_.size(), 0);
  pairedOld_.clear();
  pairedNew_.clear();
  oldKept_.assign(before.size(), 0);
  newKept_.assign(after.size(), 0);
  for (size_t j = 0; j < after.size(); ++j) {
    // Place 0 sorts first within an identity, so the search lands on its earliest old drawing;
    // taken_ then pairs duplicates one to one.
    auto it = std::lower_bound(olds_.begin(), olds_.end(), std::pair<std::uint64_t, size_t>{after[j].identity, 0});
    for (; it != olds_.end() && it->first == after[j].identity; ++it) {
      size_t k = static_cast<size_t>(it - olds_.begin());
      if (taken_[k]) continue;
      taken_[k] = 1;
      pairedOld_.push_back(it->second);
      pairedNew_.push_back(j);
      break;
    }
  }
  // Pairs keep their pixels only if their stacking order is kept: the longest run in the same order stays.
  longestIncreasing();
  for (size_t k : lis_) {
    oldKept_[pairedOld_[k]] = 1;
    newKept_[pairedNew_[k]] = 1;
  }
  rects_.clear();
  auto add = [&](const PixelRect& r) {
    PixelRect c = intersect(r, output);
    if (!c.empty()) rects_.push_back(c);
  };
  // A moved drawing damages both where it was and where it is now.
  for (size_t i = 0; i < before.size(); ++i)
    if (!oldKept_[i]) add(before[i].bounds);
  for (size_t j = 0; j < after.size(); ++j)
    if (!newKept_[j]) add(after[j].bounds);
  // Merge rectangles that meet until none do.
  for (bool merged = true; merged;) {
    // Start over after each merge, as the grown rectangle may meet one already passed.
    merged = false;
    for (size_t a = 0; a < rects_.size() && !merged; ++a)
      for (size_t b = a + 1; b < rects_.size(); ++b)
        if (meet(rects_[a], rects_[b])) {
          rects_[a] = unite(rects_[a], rects_[b]);
          rects_.erase(rects_.begin() + static_cast<long>(b));
          merged = true;
          break;
        }
  }
  long long area = 0;
  for (auto& r : rects_) area += r.area();
  // No rectangles overlap by now, so the sum is their true area. Above 60% (552,960 pixels of
  // 1280x720) one full repaint replaces them.
  if (area * 10 > output.area() * 6) {
    rects_.clear();
    rects_.push_back(output);
  }
  return rects_;
}

std::vector<PixelRect> frameDamage(const std::vector<DrawnBox>& before, const std::vector<DrawnBox>& after,
                                   const PixelRect& output) {
  FrameDamage damage;
  return damage.compute(before, after, output);
}

}  // namespace st
