// Keeps SaveRecords on disk, one JSON file per store name in one directory.
//
// File <dir>/<name>.json:
//   {"checksum":"<16 hex digits>","entries":{...},"format":"sunken-temple-save","version":1}
// The checksum is FNV-1a 64 of the compact dump of "entries" (keys sorted), so any
// change to the content that still parses is caught. Texts, numbers and true/false
// keep their kind; numbers are written in the shortest form that reads back to the
// same double. A value of any other JSON kind (null, array, object, or a number too
// large for a double) is dropped at load: the game sees that key as unset.
//
// commit() writes <name>.json.tmp, fsyncs it, hard-links the current file to
// <name>.json.bak, renames the tmp over <name>.json and fsyncs the directory, so a
// crash leaves either the old or the new record. A damaged file is never
// overwritten: it is moved to <name>.json.damaged-<UTC time> and the backup, if
// good, is used instead.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "state/save_record.h"

namespace st {

inline constexpr std::size_t kMaxRecordBytes = 1 << 20;  // a bigger file is taken as damaged

struct ParsedRecord {
  bool ok = false;
  std::string problem;                   // why it is damaged, when !ok
  std::map<std::string, Value> entries;  // when ok
  std::size_t dropped = 0;               // keys whose value was of a kind the game does not use
};

// The loader's parse step: bytes of a record file in, content or the reason it is damaged out.
// Never throws.
ParsedRecord parseRecord(std::string_view bytes);

// The exact bytes commit() writes for these entries; parseRecord() of them gives the same
// entries back. Never throws (invalid UTF-8 in a text is written as U+FFFD).
std::string serializeRecord(const std::map<std::string, Value>& entries);

// The checksum the header carries for the compact, key-sorted dump of the entries.
std::string contentChecksum(std::string_view canonicalEntries);

// True for 1..64 letters, digits, '_' or '-': the only store names that reach the disk.
bool isValidStoreName(std::string_view name);

class Store {
 public:
  using Reporter = std::function<void(const std::string& line)>;

  explicit Store(std::filesystem::path dataDir);  // the directory; created on first successful commit
  Store(std::filesystem::path dataDir, Reporter report);  // lines go to report instead of stderr
  ~Store();  // commits what is still dirty
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // The same live record for the whole run; reads the disk at most once per name.
  // Throws std::invalid_argument for a name that isValidStoreName() refuses.
  SaveRecord& open(const std::string& storeName);

  // Writes every dirty record durably. Never throws. A record whose write fails stays
  // dirty and is written whole at the next commit that succeeds. Costs no system call
  // when nothing is dirty.
  void commit();

  // Where a record lives (throws std::invalid_argument like open()).
  std::filesystem::path fileFor(const std::string& storeName) const;

  // True after the last commit that had something to write succeeded.
  bool healthy() const { return !failing_; }

 private:
  struct Slot {
    SaveRecord record;
    bool damagedInPlace = false;  // a damaged file could not be moved aside yet: never replace it
    std::filesystem::path damagedFile;
    std::string damagedProblem;
  };

  void load(const std::string& name, Slot& slot);
  bool commitOne(const std::string& name, Slot& slot, std::string& failure);
  bool prepareDirectory(std::string& failure);
  void say(const std::string& line) const;

  std::filesystem::path dir_;
  Reporter report_;
  std::map<std::string, std::unique_ptr<Slot>> slots_;
  bool dirReady_ = false;
  bool failing_ = false;
  // One copy of the game writes a data directory at a time: a second copy plays on without saving, so the two can
  // never mix their files.
  void takeLock(const std::string& name);
  int lockFd_ = -1;
  bool readOnly_ = false;
};

}  // namespace st
