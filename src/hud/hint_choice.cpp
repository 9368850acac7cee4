#include "hud/hint_choice.h"
#include "state/record_keys.h"

#include <algorithm>

namespace st::hints {

namespace {

constexpr int kPlaces = 10;

// Marks in `need` the steps not yet done that `from` still waits for, `from` included (when not done).
void markNeeded(const Table& t, size_t from, const Facts& f, std::vector<char>& need) {
  if (need[from]) return;
  const Entry& e = t.entries[from];
  if (!e.exit && isDone(e, f)) return;  // done: what led to it is needed no more
  need[from] = 1;
  for (size_t a : e.after) markNeeded(t, a, f, need);
}

std::vector<char> neededMask(const Table& t, const Route& r, const Facts& f) {
  std::vector<char> need(t.entries.size(), 0);
  markNeeded(t, r.exit, f, need);
  return need;
}

}  // namespace

bool placesFull(const Facts& f) {
  for (int n = 1; n <= kPlaces; ++n) {
    auto v = f.record.text(keys::kSlot(n));
    if (!v || *v == "empty") return false;
  }
  return true;
}

bool canDo(const Table& t, const Entry& e, const Facts& f) {
  if (!e.exit && isDone(e, f)) return false;
  for (size_t a : e.after)
    if (!isDone(t.entries[a], f)) return false;
  if (!holds(e.needs, f)) return false;
  return e.takes.empty() || !placesFull(f);  // a pickup with nowhere to put it cannot be made
}

std::vector<size_t> neededBy(const Table& t, const Route& r, const Facts& f) {
  std::vector<char> need = neededMask(t, r, f);
  std::vector<size_t> out;
  for (size_t i = 0; i < need.size(); ++i)
    if (need[i]) out.push_back(i);
  return out;
}

std::optional<Choice> choose(const Table& t, const Facts& f, const std::string& stickRoute, const std::string& lastStep) {
  struct Way {
    std::vector<char> need;
    size_t left = 0;
    std::optional<size_t> first;  // the earliest step that can be done
    std::optional<size_t> last;   // the step hinted at before, when it can still be done on this way
  };
  std::vector<Way> ways(t.routes.size());
  for (size_t r = 0; r < t.routes.size(); ++r) {
    Way& w = ways[r];
    w.need = neededMask(t, t.routes[r], f);
    for (size_t i = 0; i < t.entries.size(); ++i) {
      if (!w.need[i]) continue;
      ++w.left;
      if (!canDo(t, t.entries[i], f)) continue;
      if (!w.first) w.first = i;
      if (t.entries[i].id == lastStep) w.last = i;
    }
  }
  std::optional<size_t> chosen;
  for (size_t r = 0; r < ways.size(); ++r)
    if (ways[r].first && t.routes[r].name == stickRoute) chosen = r;
  if (!chosen) {
    // Equally near: the way whose step lies where the player stands, else the earlier. Once hinted, it is kept.
    const std::string po = f.record.text(keys::kPo).value_or("");
    auto here = [&](size_t r) { return t.entries[*ways[r].first].where == po; };
    for (size_t r = 0; r < ways.size(); ++r) {
      if (!ways[r].first) continue;
      if (!chosen || ways[r].left < ways[*chosen].left || (ways[r].left == ways[*chosen].left && here(r) && !here(*chosen)))
        chosen = r;
    }
  }
  if (!chosen) return std::nullopt;
  const Way& w = ways[*chosen];
  Choice c;
  c.route = *chosen;
  c.entry = w.last ? *w.last : *w.first;
  c.ownRoute = std::none_of(ways.begin(), ways.end(), [&](const Way& other) {
    return &other != &w && other.need[c.entry];
  });
  return c;
}

}  // namespace st::hints
