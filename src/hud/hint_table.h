#pragma once
// The hint table (content/hints.json, generated from the annotated walkthrough): the level's steps, what makes
// each one done, which steps must be done before it, the ways out, and three texts per step, from a nudge to the
// exact action. The step to hint at is worked out from the state alone (hint_choice.*).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/save_record.h"

namespace st::hints {

// What a hint may look at: the record, and the few GameRoot fields that hold a puzzle's state for the run (the
// toolbox and its dials, the pipe wall). A key "run:toolBoxG", "run:pLock2" or "run:ps7" reads such a field.
struct Facts {
  const SaveRecord& record;
  const GameFields* fields = nullptr;
  std::optional<Value> read(const std::string& key) const;
};

// A test: the key is set (no value), or holds exactly this value.
struct Condition {
  std::string key;
  std::optional<Value> value;
};
using AllOf = std::vector<Condition>;

struct Entry {
  std::string id;
  std::string where;            // the room label, or "view:NAME" for a close-up view
  std::vector<AllOf> done;      // done when any of these holds wholly
  std::vector<size_t> after;    // steps (indices into Table::entries) to be done before this one can be
  AllOf needs;                  // and tests that must hold too
  std::string takes;            // the item key this step picks up, if it is a pickup
  bool exit = false;            // a way out: never done, open once its `after` and `needs` hold
  std::array<std::string, 3> texts;  // the third may count presses from the state: see render()
};

struct Route {
  std::string name;
  size_t exit = 0;  // index into Table::entries
};

struct Table {
  std::vector<Entry> entries;  // in walkthrough order: of two steps that can be done, the earlier is hinted
  std::vector<Route> routes;   // in order of preference when two are equally near to done
};

// Reads and checks the text of a hints.json; throws std::runtime_error naming what is wrong.
Table parse(const std::string& jsonText);
// The table of a content directory, read once; null (with a warning on standard error) when it is missing or
// malformed, so the game plays on without hints.
std::shared_ptr<const Table> forContent(const std::string& contentDir);

bool holds(const Condition& c, const Facts& f);
bool holds(const AllOf& all, const Facts& f);
bool isDone(const Entry& e, const Facts& f);

// A text with its counts filled in from the state. "{KEY/STEP/COUNT/TARGET/DEFAULT}" stands for the presses that
// bring KEY (DEFAULT while unset) to TARGET when each press adds STEP and COUNT presses come full circle: a
// rotating disk is {diskPo1/22.5/16/0/67.5}, a button of four symbols {abtn1/1/4/3/1}.
std::string render(const std::string& text, const Facts& f);

}  // namespace st::hints
