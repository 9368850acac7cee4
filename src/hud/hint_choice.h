#pragma once
// Which step of the hint table the state calls for. Each way out needs the steps not yet done that lead to it
// (its `after` steps, theirs, and so on, stopping at steps already done); of those, a step can be hinted when
// every step it comes after is done, its tests hold, and it is no pickup while all ten places are full.
#include <optional>
#include <string>
#include <vector>

#include "hud/hint_table.h"

namespace st::hints {

// For one way out: the steps it still needs (its exit among them), in table order.
std::vector<size_t> neededBy(const Table& table, const Route& route, const Facts& f);
// A step that can be done now (see above).
bool canDo(const Table& table, const Entry& e, const Facts& f);
// All ten places hold an item.
bool placesFull(const Facts& f);

struct Choice {
  size_t entry = 0;      // index into Table::entries
  size_t route = 0;      // index into Table::routes
  bool ownRoute = false; // the step is needed by this way out only: the hint has now chosen between the exits
};

// The step to hint at. `stickRoute` is the way out hinted at before (by name; empty for none): it is kept while
// it offers a step, else the way out with the fewest steps left is taken, a tie going to the one whose step lies
// in the room the player stands in (`po`), then to the earlier route.
// `lastStep`, the step hinted at before, is kept while it is still a step of the chosen way that can be done,
// so that pressing again makes the same hint plainer; otherwise the earliest step that can be done. Nothing
// when no way out offers a step.
std::optional<Choice> choose(const Table& table, const Facts& f, const std::string& stickRoute,
                             const std::string& lastStep);

}  // namespace st::hints
