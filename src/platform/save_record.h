// The one persisted key-value record of the game: a flat map from case-sensitive
// text keys to a text, a number or a true/false value. Every opener shares the
// same live object (see platform/store.h), so a write is in force at once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace st {

using Value = std::variant<std::string, double, bool>;  // text, 64-bit number, true/false

class SaveRecord {
 public:
  SaveRecord() = default;
  explicit SaveRecord(std::map<std::string, Value> entries, bool dirty = false);

  std::optional<Value> read(const std::string& key) const;  // never creates a key
  bool has(const std::string& key) const;

  void write(const std::string& key, Value value);
  // One exact overload per argument type the game passes: a string literal would
  // otherwise become a bool, an int would not compile (it narrows to both double and
  // bool), and with an int overload alone 337.5 and false would turn into ints.
  void write(const std::string& key, const char* text);
  void write(const std::string& key, int number);
  void write(const std::string& key, double number);
  void write(const std::string& key, bool flag);
  void clear();  // removes every key; the record stays open

  // A key equals a value only if it is set, holds that kind and holds that value.
  bool is(const std::string& key, double number) const;
  bool is(const std::string& key, int number) const;
  bool is(const std::string& key, const std::string& text) const;
  bool is(const std::string& key, const char* text) const;
  bool is(const std::string& key, bool flag) const;

  std::optional<double> number(const std::string& key) const;  // empty if unset or another kind
  // For keys that hold a count, a frame or a place: the whole number in lo..hi, empty if unset, another kind, not
  // whole or out of range. A damaged record may hold any number; this is the one safe way to make it an int.
  std::optional<int> whole(const std::string& key, int lo, int hi) const;
  std::optional<std::string> text(const std::string& key) const;
  std::optional<bool> flag(const std::string& key) const;

  const std::map<std::string, Value>& entries() const { return entries_; }  // sorted by key

  bool dirty() const { return dirty_; }
  void markClean() { dirty_ = false; }
  // Counts the changes made: equal counts, equal content.
  unsigned long long revision() const { return revision_; }

 private:
  std::map<std::string, Value> entries_;
  bool dirty_ = false;
  unsigned long long revision_ = 0;
};

// The same check for a number copied out of the record.
std::optional<int> wholeIn(std::optional<double> v, int lo, int hi);

}  // namespace st
