#include "platform/sdl/frame_damage.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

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
bool meet(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// Indices into `seq` of a longest strictly increasing subsequence.
std::vector<size_t> longestIncreasing(const std::vector<long>& seq) {
  std::vector<size_t> tails, prev(seq.size(), SIZE_MAX);
  for (size_t i = 0; i < seq.size(); ++i) {
    auto it = std::lower_bound(tails.begin(), tails.end(), seq[i], [&](size_t t, long v) { return seq[t] < v; });
    if (it != tails.begin()) prev[i] = *(it - 1);
    if (it == tails.end()) tails.push_back(i);
    else *it = i;
  }
  std::vector<size_t> out;
  for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = prev[i]) out.push_back(i);
  std::reverse(out.begin(), out.end());
  return out;
}
}  // namespace

std::vector<PixelRect> frameDamage(const std::vector<DrawnBox>& before, const std::vector<DrawnBox>& after,
                                   const PixelRect& output) {
  // Pair each new drawing with the earliest unpaired identical old one.
  std::unordered_map<std::uint64_t, std::deque<size_t>> old;
  for (size_t i = 0; i < before.size(); ++i) old[before[i].identity].push_back(i);
  std::vector<long> pairedOld;     // old index of each paired new drawing, in new order
  std::vector<size_t> pairedNew;   // its new index
  std::vector<bool> oldKept(before.size(), false), newKept(after.size(), false);
  for (size_t j = 0; j < after.size(); ++j) {
    auto it = old.find(after[j].identity);
    if (it == old.end() || it->second.empty()) continue;
    pairedOld.push_back(static_cast<long>(it->second.front()));
    pairedNew.push_back(j);
    it->second.pop_front();
  }
  // Pairs keep their pixels only if their stacking order is kept: the longest run in the same order stays.
  for (size_t k : longestIncreasing(pairedOld)) {
    oldKept[static_cast<size_t>(pairedOld[k])] = true;
    newKept[pairedNew[k]] = true;
  }
  std::vector<PixelRect> rects;
  auto add = [&](const PixelRect& r) {
    PixelRect c = intersect(r, output);
    if (!c.empty()) rects.push_back(c);
  };
  for (size_t i = 0; i < before.size(); ++i)
    if (!oldKept[i]) add(before[i].bounds);
  for (size_t j = 0; j < after.size(); ++j)
    if (!newKept[j]) add(after[j].bounds);
  // Merge rectangles that meet until none do.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t a = 0; a < rects.size() && !merged; ++a)
      for (size_t b = a + 1; b < rects.size(); ++b)
        if (meet(rects[a], rects[b])) {
          rects[a] = unite(rects[a], rects[b]);
          rects.erase(rects.begin() + static_cast<long>(b));
          merged = true;
          break;
        }
  }
  long long area = 0;
  for (auto& r : rects) area += r.area();
  if (area * 10 > output.area() * 6) return {output};
  return rects;
}

}  // namespace st
