/*
 * Keeps typed values in a sorted map and tracks whether, and how many times, its content changed.
 * The typed write overloads wrap their argument in a Value and end in the write that takes a
 * Value, which turns away non-finite numbers and writes that change nothing. A real change sets
 * the dirty mark and raises the revision together, as does clearing a record that holds something.
 * Typed reads and comparisons check the kind held first, so a number never passes for a text or a
 * flag.
 */
#include "platform/save_record.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <utility>

namespace st {
namespace {

// Bitwise for numbers, so -0.0 over 0.0 (or a NaN) still counts as a change.
bool sameValue(const Value& a, const Value& b) {
  // The kinds must match first: std::get on b below would throw for another kind.
  if (a.index() != b.index()) return false;
  if (const double* x = std::get_if<double>(&a)) {
    // memcpy rather than std::bit_cast: the browser build's standard library has no bit_cast.
    std::uint64_t p, q;
    double y = std::get<double>(b);
    std::memcpy(&p, x, sizeof p);
    std::memcpy(&q, &y, sizeof q);
    return p == q;
  }
  return a == b;
}

}  // namespace

// The revision starts at 0 whatever the entries are, so it counts changes since construction.
SaveRecord::SaveRecord(std::map<std::string, Value> entries, bool dirty)
    : entries_(std::move(entries)), dirty_(dirty) {}

std::optional<Value> SaveRecord::read(const std::string& key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

bool SaveRecord::has(const std::string& key) const { return entries_.count(key) != 0; }

void SaveRecord::write(const std::string& key, Value value) {
  if (const double* d = std::get_if<double>(&value); d && !std::isfinite(*d)) {
    // No game value is ever infinite or NaN, and JSON cannot hold one: keep the key as it was.
    std::fprintf(stderr, "sunken-temple: refused to save a number that is not finite under '%s'\n", key.c_str());
    return;
  }
  // Writing 3 over a held 3.0 ends without a change, while writing 3 over the text "3" replaces
  // it, because the kind differs.
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(key, std::move(value));
  } else if (sameValue(it->second, value)) {
    return;  // same kind and value: nothing new to store
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
  ++revision_;
}

// The text must not be null, since a std::string is built from it.
void SaveRecord::write(const std::string& key, const char* text) { write(key, Value(std::string(text))); }

void SaveRecord::write(const std::string& key, int number) { write(key, Value(static_cast<double>(number))); }

void SaveRecord::write(const std::string& key, double number) { write(key, Value(number)); }

void SaveRecord::write(const std::string& key, bool flag) { write(key, Value(flag)); }

void SaveRecord::clear() {
  // Emptying an empty record is no change, so it must not mark the record dirty.
  if (entries_.empty()) return;
  entries_.clear();
  dirty_ = true;
  ++revision_;
}

bool SaveRecord::is(const std::string& key, double number) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  const double* held = std::get_if<double>(&it->second);
  return held != nullptr && *held == number;
}

bool SaveRecord::is(const std::string& key, int number) const { return is(key, static_cast<double>(number)); }

bool SaveRecord::is(const std::string& key, const std::string& text) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  const std::string* held = std::get_if<std::string>(&it->second);
  return held != nullptr && *held == text;
}

bool SaveRecord::is(const std::string& key, const char* text) const { return is(key, std::string(text)); }

bool SaveRecord::is(const std::string& key, bool flag) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  const bool* held = std::get_if<bool>(&it->second);
  return held != nullptr && *held == flag;
}

std::optional<double> SaveRecord::number(const std::string& key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  if (const double* held = std::get_if<double>(&it->second)) return *held;
  return std::nullopt;
}

// With lo 1 and hi 10, a held 4.0 gives 4, while 4.5, 11.0 and the text "4" give nothing.
std::optional<int> SaveRecord::whole(const std::string& key, int lo, int hi) const { return wholeIn(number(key), lo, hi); }

// The range test is negated so that a NaN, which fails both comparisons, is refused as well. If lo
// is above hi, nothing passes.
std::optional<int> wholeIn(std::optional<double> v, int lo, int hi) {
  // Every int is exact as a double, so the comparisons are exact and the cast below is defined.
  if (!v || !(*v >= lo && *v <= hi) || std::floor(*v) != *v) return std::nullopt;
  return static_cast<int>(*v);
}

std::optional<std::string> SaveRecord::text(const std::string& key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  if (const std::string* held = std::get_if<std::string>(&it->second)) return *held;
  return std::nullopt;
}

std::optional<bool> SaveRecord::flag(const std::string& key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  if (const bool* held = std::get_if<bool>(&it->second)) return *held;
  return std::nullopt;
}

}  // namespace st
