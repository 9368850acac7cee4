/*
 * Turns the text of hints.json into a checked Table and tests its steps against the current state.
 * parse() stops at the first broken rule, so code that walks a Table can follow its step and route
 * indices without checking them again. forContent() keeps one result per directory and turns a
 * failure into a null table. holds(), isDone() and render() only read, through Facts::read(),
 * which sends a key either to the record or to the run's fields. The same walkCounts() checks the
 * counts in a text at load and fills them in at render, so both agree on what is well formed.
 */
#include "hud/hint_table.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace st::hints {

namespace {

using nlohmann::json;

[[noreturn]] void bad(const std::string& what) { throw std::runtime_error("hints.json: " + what); }

// "itm6" (set) or "leverW1=2" (that value; the value a JSON literal: 2, "W", true).
Condition condition(const std::string& text) {
  // Only the first '=' splits, so the value may contain another. Without one, substr takes the
  // whole text as the key and the test asks only whether that key is set.
  auto eq = text.find('=');
  Condition c{text.substr(0, eq), std::nullopt};
  if (c.key.empty()) bad("a condition names no key: '" + text + "'");
  if (eq == std::string::npos) return c;
  // The false turns exceptions off: text that is no JSON gives a discarded value, which fails the
  // type tests below and ends in bad(). So leverW1=W is refused, while leverW1="W" passes.
  json v = json::parse(text.substr(eq + 1), nullptr, false);
  if (v.is_string()) c.value = Value(v.get<std::string>());
  else if (v.is_boolean()) c.value = Value(v.get<bool>());
  else if (v.is_number() && std::isfinite(v.get<double>())) c.value = Value(v.get<double>());
  else bad("'" + text + "' does not compare with a text, a number or true/false");
  return c;
}

// An empty list is accepted and gives an AllOf that always holds: as `needs` it asks nothing, as
// one alternative of `done` it makes the step done from the start.
AllOf allOf(const json& list, const std::string& where) {
  if (!list.is_array()) bad(where + " is not a list");
  AllOf out;
  for (auto& t : list) {
    if (!t.is_string()) bad(where + " holds something other than a text");
    out.push_back(condition(t.get<std::string>()));
  }
  return out;
}

// A missing key, a value of another type and an empty text are all refused alike, so callers get
// at least one character.
std::string text(const json& o, const char* key, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string() || it->get<std::string>().empty()) bad(where + " has no " + key);
  return it->get<std::string>();
}

// One count of a text: {KEY/STEP/COUNT/TARGET/DEFAULT}.
struct Count {
  std::string key;
  // `fallback` is the DEFAULT part, counted from when the key is unset or holds no number.
  double step = 1, target = 0, fallback = 0;
  int count = 1;
};

std::optional<Count> countOf(const std::string& inner) {
  std::vector<std::string> parts;
  std::stringstream in(inner);
  // getline gives no part after a final '/', so "a/1/4/3/" yields four parts and is refused.
  for (std::string p; std::getline(in, p, '/');) parts.push_back(p);
  if (parts.size() != 5 || parts[0].empty()) return std::nullopt;
  Count c;
  c.key = parts[0];
  try {
    size_t used = 0;
    auto num = [&](const std::string& s) {
      // stod stops at the first character it cannot use; comparing `used` with the length is what
      // refuses "22.5x". Its own exceptions end in the same catch.
      double v = std::stod(s, &used);
      if (used != s.size() || !std::isfinite(v)) throw std::invalid_argument(s);
      return v;
    };
    c.step = num(parts[1]);
    double count = num(parts[2]);
    c.target = num(parts[3]);
    c.fallback = num(parts[4]);
    // render() divides by the step and takes remainders by the count, so neither may be zero. The
    // count is tested as a double, before the cast could cut off a fraction.
    if (c.step <= 0 || count < 1 || count > 360 || count != std::floor(count)) return std::nullopt;
    c.count = static_cast<int>(count);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return c;
}

// Calls `each` for every count of a text, with what stands before it; false when a brace is left open or a
// count is malformed.
bool walkCounts(const std::string& t, const std::function<void(const std::string&, const Count&)>& each,
                std::string* tail) {
  size_t at = 0;
  while (true) {
    size_t open = t.find('{', at);
    if (open == std::string::npos) break;
    size_t close = t.find('}', open);
    if (close == std::string::npos) return false;
    auto c = countOf(t.substr(open + 1, close - open - 1));
    if (!c) return false;
    each(t.substr(at, open - at), *c);
    at = close + 1;
  }
  if (t.find('}', at) != std::string::npos) return false;
  // The text after the last count is not passed to `each`; callers that only want the check, as
  // parse() does, give a null tail.
  if (tail) *tail = t.substr(at);
  return true;
}

}  // namespace

std::optional<Value> Facts::read(const std::string& key) const {
  // A key without the prefix goes to the record as it is. A "run:" key reads as unset when there
  // are no fields or the name is unknown, so a condition on it fails.
  if (key.rfind("run:", 0) != 0) return record.read(key);
  if (!fields) return std::nullopt;
  std::string name = key.substr(4);
  auto indexed = [&](const char* prefix, size_t size) -> std::optional<size_t> {
    std::string p(prefix);
    // One or two digits must follow the prefix: "ps7" gives 7 if the array reaches that far, while
    // "ps", "ps0" and "ps123" give nothing.
    if (name.rfind(p, 0) != 0 || name.size() == p.size() || name.size() > p.size() + 2) return std::nullopt;
    size_t n = 0;
    for (char ch : name.substr(p.size())) {
      if (ch < '0' || ch > '9') return std::nullopt;
      n = n * 10 + static_cast<size_t>(ch - '0');
    }
    if (n == 0 || n >= size) return std::nullopt;
    return n;
  };
  std::optional<int> v;
  if (name == "toolBoxG") v = fields->toolBoxG;
  else if (auto n = indexed("ps", fields->ps.size())) v = fields->ps[*n];
  else if (auto n = indexed("pLock", fields->pLock.size())) v = fields->pLock[*n];
  if (!v) return std::nullopt;
  // Widened to double, the type that number conditions and render() work with.
  return Value(static_cast<double>(*v));
}

Table parse(const std::string& jsonText) {
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) bad("not a JSON object");
  Table t;
  std::map<std::string, size_t> byId;
  // A missing key gives a null value here, so it fails the array test just as a wrong type does.
  const json& steps = doc.value("steps", json());
  if (!steps.is_array() || steps.empty()) bad("no steps");
  // The `after` lists name steps by id. They wait here, in step order, until all ids are known, so
  // that an unknown step and a later one get different errors.
  std::vector<json> afters;
  for (auto& s : steps) {
    if (!s.is_object()) bad("a step is not an object");
    Entry e;
    e.id = text(s, "id", "a step");
    std::string where = "step " + e.id;
    e.where = text(s, "where", where);
    e.exit = s.value("exit", false);
    if (s.contains("needs")) e.needs = allOf(s["needs"], where + " needs");
    if (s.contains("takes")) e.takes = text(s, "takes", where);
    const json& done = s.value("done", json::array());
    if (!done.is_array()) bad(where + " done is not a list");
    for (auto& alt : done) e.done.push_back(allOf(alt, where + " done"));
    // The two must agree: a way out lists no `done` tests, and an ordinary step lists at least
    // one, or the steps after it could never open.
    if (e.exit != e.done.empty()) bad(where + (e.exit ? ": a way out is never done" : " is never done"));
    const json& texts = s.value("texts", json());
    if (!texts.is_array() || texts.size() != 3) bad(where + " needs three texts");
    for (size_t i = 0; i < 3; ++i) {
      if (!texts[i].is_string() || texts[i].get<std::string>().empty()) bad(where + " has an empty text");
      e.texts[i] = texts[i].get<std::string>();
      if (!walkCounts(e.texts[i], [](const std::string&, const Count&) {}, nullptr))
        bad(where + " has a malformed count in '" + e.texts[i] + "'");
    }
    // The size before the push is the index this step is about to get; emplace refuses an id
    // already present.
    if (!byId.emplace(e.id, t.entries.size()).second) bad("two steps " + e.id);
    afters.push_back(s.value("after", json::array()));
    t.entries.push_back(std::move(e));
  }
  for (size_t i = 0; i < t.entries.size(); ++i) {
    const json& after = afters[i];
    if (!after.is_array()) bad("step " + t.entries[i].id + " after is not a list");
    for (auto& id : after) {
      auto it = id.is_string() ? byId.find(id.get<std::string>()) : byId.end();
      if (it == byId.end()) bad("step " + t.entries[i].id + " comes after an unknown step");
      // Only earlier steps: the table is then free of loops, and a closure over it always ends.
      if (it->second >= i) bad("step " + t.entries[i].id + " comes after a later step " + it->first);
      // isDone() is false for a way out, so a step waiting for one would never become possible.
      if (t.entries[it->second].exit) bad("step " + t.entries[i].id + " comes after a way out");
      t.entries[i].after.push_back(it->second);
    }
  }
  const json& routes = doc.value("routes", json());
  if (!routes.is_array() || routes.empty()) bad("no routes");
  for (auto& r : routes) {
    Route route;
    route.name = text(r, "name", "a route");
    auto it = byId.find(text(r, "exit", "route " + route.name));
    if (it == byId.end()) bad("route " + route.name + " names an unknown step");
    if (!t.entries[it->second].exit) bad("route " + route.name + " does not end at a way out");
    route.exit = it->second;
    t.routes.push_back(std::move(route));
  }
  return t;
}

std::shared_ptr<const Table> forContent(const std::string& contentDir) {
  // One table per content directory for the whole run: it is data shipped with the game.
  static std::map<std::string, std::shared_ptr<const Table>> tables;
  auto it = tables.find(contentDir);
  if (it != tables.end()) return it->second;
  std::shared_ptr<const Table> table;
  std::ifstream in(contentDir + "/hints.json", std::ios::binary);
  if (!in) {
    std::cerr << "sunken-temple: no hints.json in " << contentDir << ": the hint button does nothing\n";
  } else {
    std::stringstream text;
    text << in.rdbuf();
    try {
      table = std::make_shared<const Table>(parse(text.str()));
    } catch (const std::exception& e) {
      std::cerr << "sunken-temple: " << e.what() << ": the hint button does nothing\n";
    }
  }
  // A null table is stored too, so a bad or missing file is read and reported once per directory,
  // not at each press.
  tables[contentDir] = table;
  return table;
}

bool holds(const Condition& c, const Facts& f) {
  auto v = f.read(c.key);
  // The types must match as well as the contents: the text "2" does not equal the number 2.
  return v && (!c.value || *v == *c.value);
}

bool holds(const AllOf& all, const Facts& f) {
  for (auto& c : all)
    if (!holds(c, f)) return false;
  return true;
}

bool isDone(const Entry& e, const Facts& f) {
  for (auto& alt : e.done)
    if (holds(alt, f)) return true;
  return false;
}

std::string render(const std::string& text, const Facts& f) {
  std::string out, tail;
  bool ok = walkCounts(
      text,
      [&](const std::string& before, const Count& c) {
        double v = c.fallback;
        if (auto have = f.read(c.key); have && std::holds_alternative<double>(*have)) v = std::get<double>(*have);
        // With {diskPo1/22.5/16/0/67.5} and the key unset, (0 - 67.5) / 22.5 gives -3. The inner
        // fmod keeps the sign, adding 16 makes 13, and 13 presses do bring 67.5 to 360, a full
        // circle. The outer fmod turns a result equal to the count back into 0.
        double presses = std::round((c.target - v) / c.step);
        int n = std::isfinite(presses) ? static_cast<int>(std::fmod(std::fmod(presses, c.count) + c.count, c.count)) : 0;
        out += before + std::to_string(n);
      },
      &tail);
  // Some counts may already be filled in when a malformed one is met, so the partial result is
  // dropped and the raw text returned.
  return ok ? out + tail : text;
}

}  // namespace st::hints
