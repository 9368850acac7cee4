#pragma once
// The hint table (content/hints.json, generated from the annotated walkthrough): the steps of each way out, what
// record keys make each step done, and three texts per step, from a nudge to the exact action.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/save_record.h"

namespace st::hints {

// A record test: the key is set (no value), or holds exactly this value.
struct Condition {
  std::string key;
  std::optional<Value> value;
};
using AllOf = std::vector<Condition>;

struct Entry {
  std::string id;
  std::string where;          // the room label, or "view:NAME" for a close-up view
  std::vector<AllOf> done;    // done when any of these holds wholly
  AllOf needs;                // shown only when all of these hold
  bool exit = false;          // the way out itself: never done, shown as soon as it is open
  std::array<std::string, 3> texts;
};

struct Route {
  std::string name;
  std::vector<size_t> entries;  // indices into Table::entries, in walkthrough order; the last one is the exit
};

struct Table {
  std::vector<Entry> entries;
  std::vector<Route> routes;  // in order of preference when two are equally near to done
};

// Reads and checks the text of a hints.json; throws std::runtime_error naming what is wrong.
Table parse(const std::string& jsonText);
// The table of a content directory, read once; null (with a warning on standard error) when it is missing or
// malformed, so the game plays on without hints.
std::shared_ptr<const Table> forContent(const std::string& contentDir);

bool holds(const Condition& c, const SaveRecord& r);
bool holds(const AllOf& all, const SaveRecord& r);
bool isDone(const Entry& e, const SaveRecord& r);

// The step to hint at: of each route, its exit when that is open (one step left), or else the first step not yet
// done whose needs hold (the steps not done and the exit left); a route with no such step offers nothing. The
// route with fewest steps left wins, a tie going to the route whose step lies in the room the player stands in
// (`po`), then to the earlier route. Null when no route offers a step.
const Entry* next(const Table& table, const SaveRecord& record);

}  // namespace st::hints
