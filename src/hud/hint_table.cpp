/*
 * Turns hints.json into a checked table of steps and routes, and picks from it the step to hint at
 * for a given record. forContent loads a directory's table once and keeps it; parse builds it and
 * throws at the first broken rule, so next can index routes without checks of its own. A step has
 * conditions for when it can be done and alternatives that mark it done; next tests both against
 * the record and favours the route with the fewest steps left.
 */
#include "hud/hint_table.h"

#include <cmath>
#include <fstream>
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
  auto eq = text.find('=');
  Condition c{text.substr(0, eq), std::nullopt};
  if (c.key.empty()) bad("a condition names no key: '" + text + "'");
  if (eq == std::string::npos) return c;
  // With exceptions off, malformed text such as leverW1=W gives a discarded value, which passes
  // none of the type tests below and ends in bad.
  json v = json::parse(text.substr(eq + 1), nullptr, false);
  if (v.is_string()) c.value = Value(v.get<std::string>());
  else if (v.is_boolean()) c.value = Value(v.get<bool>());
  else if (v.is_number() && std::isfinite(v.get<double>())) c.value = Value(v.get<double>());
  else bad("'" + text + "' does not compare with a text, a number or true/false");
  return c;
}

AllOf allOf(const json& list, const std::string& where) {
  if (!list.is_array()) bad(where + " is not a list");
  AllOf out;
  for (auto& t : list) {
    if (!t.is_string()) bad(where + " holds something other than a text");
    out.push_back(condition(t.get<std::string>()));
  }
  return out;
}

std::string text(const json& o, const char* key, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string() || it->get<std::string>().empty()) bad(where + " has no " + key);
  return it->get<std::string>();
}

}  // namespace

Table parse(const std::string& jsonText) {
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) bad("not a JSON object");
  Table t;
  std::map<std::string, size_t> byId;
  const json& steps = doc.value("steps", json());
  if (!steps.is_array() || steps.empty()) bad("no steps");
  for (auto& s : steps) {
    if (!s.is_object()) bad("a step is not an object");
    Entry e;
    e.id = text(s, "id", "a step");
    std::string where = "step " + e.id;
    e.where = text(s, "where", where);
    e.exit = s.value("exit", false);
    if (s.contains("needs")) e.needs = allOf(s["needs"], where + " needs");
    const json& done = s.value("done", json::array());
    if (!done.is_array()) bad(where + " done is not a list");
    for (auto& alt : done) e.done.push_back(allOf(alt, where + " done"));
    // An exit must have no done list, and any other step needs at least one alternative, since
    // isDone could never be true without one.
    if (e.exit != e.done.empty()) bad(where + (e.exit ? ": a way out is never done" : " is never done"));
    const json& texts = s.value("texts", json());
    if (!texts.is_array() || texts.size() != 3) bad(where + " needs three texts");
    for (size_t i = 0; i < 3; ++i) {
      if (!texts[i].is_string() || texts[i].get<std::string>().empty()) bad(where + " has an empty text");
      e.texts[i] = texts[i].get<std::string>();
    }
    // The entry is not pushed yet, so the current size is the index it is about to get; routes
    // store these indices.
    if (!byId.emplace(e.id, t.entries.size()).second) bad("two steps " + e.id);
    t.entries.push_back(std::move(e));
  }
  const json& routes = doc.value("routes", json());
  if (!routes.is_array() || routes.empty()) bad("no routes");
  for (auto& r : routes) {
    Route route;
    route.name = text(r, "name", "a route");
    const json& ids = r.value("steps", json());
    if (!ids.is_array() || ids.empty()) bad("route " + route.name + " has no steps");
    for (auto& id : ids) {
      auto it = id.is_string() ? byId.find(id.get<std::string>()) : byId.end();
      if (it == byId.end()) bad("route " + route.name + " names an unknown step");
      route.entries.push_back(it->second);
    }
    // next takes the last entry of a route as its exit without looking, so it relies on this
    // check.
    if (!t.entries[route.entries.back()].exit) bad("route " + route.name + " does not end at a way out");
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
  // A failed load is stored as null too, so the file is tried and the complaint printed once per
  // directory.
  tables[contentDir] = table;
  return table;
}

bool holds(const Condition& c, const SaveRecord& r) {
  auto v = r.read(c.key);
  return v && (!c.value || *v == *c.value);
}

// An empty list holds, so a step without needs can be done from the start.
bool holds(const AllOf& all, const SaveRecord& r) {
  for (auto& c : all)
    if (!holds(c, r)) return false;
  return true;
}

bool isDone(const Entry& e, const SaveRecord& r) {
  for (auto& alt : e.done)
    if (holds(alt, r)) return true;
  return false;
}

// The result points into the table, and is null when no route has a step that can be done now.
const Entry* next(const Table& table, const SaveRecord& record) {
  const std::string po = record.text("po").value_or("");
  const Entry* best = nullptr;
  size_t bestLeft = 0;
  bool bestHere = false;
  for (const Route& route : table.routes) {
    const Entry& exit = table.entries[route.entries.back()];
    const Entry* shown = nullptr;
    size_t left = 0;
    // An open exit settles the route at once, whatever steps are still undone, and its 1 beats the
    // 2 or more of a route whose exit is closed.
    if (holds(exit.needs, record)) {
      shown = &exit;
      left = 1;
    } else {
      for (size_t i : route.entries) {
        const Entry& e = table.entries[i];
        if (e.exit || isDone(e, record)) continue;
        // Steps whose needs are unmet count as well, while shown keeps the first doable one in
        // route order. Three undone steps give 3, and the exit makes it 4.
        ++left;
        if (!shown && holds(e.needs, record)) shown = &e;
      }
      if (!shown) continue;  // nothing on this way can be done now
      ++left;                // its exit, still to be opened
    }
    bool here = shown->where == po;
    // Fewest left wins; on a tie, a step whose where matches "po" beats one that does not,
    // otherwise the earlier route stays.
    if (!best || left < bestLeft || (left == bestLeft && here && !bestHere)) {
      best = shown;
      bestLeft = left;
      bestHere = here;
    }
  }
  return best;
}

}  // namespace st::hints
