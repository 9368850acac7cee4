// Keeps SaveRecords durably, one JSON document per store name, in a RecordMedium (files in a directory on the
// desktop, see file_medium.h):
//   {"checksum":"<16 hex digits>","entries":{...},"format":"sunken-temple-save","version":1}
// The checksum is FNV-1a 64 of the compact dump of "entries" (keys sorted), so any
// change to the content that still parses is caught. Texts, numbers and true/false
// keep their kind; numbers are written in the shortest form that reads back to the
// same double. A value of any other JSON kind (null, array, object, or a number too
// large for a double, which the checksum counts as null, as a browser writes it) and a
// text longer than kMaxTextBytes are dropped at load: the game sees that key as unset.
//
// A damaged copy is never overwritten: the medium keeps it aside (on the desktop as
// <name>.json.damaged-<UTC time>) and the backup, if good, is used instead. A copy that
// cannot be read at all is not known to be damaged: the game plays on without saving.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_medium.h"
#include "platform/save_record.h"

namespace st {

// Far longer than any text the game writes (its longest is under 100 bytes). The game copies texts between keys (an
// item's description into the hand and back, at most 11 copies), so a longer one loaded could carry the record past
// kMaxRecordBytes in a few presses.
inline constexpr std::size_t kMaxTextBytes = 32 * 1024;

struct ParsedRecord {
  bool ok = false;
  std::string problem;                   // why it is damaged, when !ok
  std::map<std::string, Value> entries;  // when ok
  std::size_t dropped = 0;               // keys whose value was of a kind (or size) the game does not use
};

// The loader's parse step: bytes of a record file in, content or the reason it is damaged out. A record whose saved
// form (serializeRecord) would pass kMaxRecordBytes is refused too, so that what loads can always be saved again.
// Never throws.
ParsedRecord parseRecord(std::string_view bytes);

// The exact bytes commit() writes for these entries; parseRecord() of them gives the same
// entries back. Never throws (invalid UTF-8 in a text is written as U+FFFD).
std::string serializeRecord(const std::map<std::string, Value>& entries);
// The same bytes into `out`, its room reused (record_text.h): what a commit writes with.
void serializeRecordInto(const std::map<std::string, Value>& entries, std::string& out);

// The checksum the header carries for the compact, key-sorted dump of the entries.
std::string contentChecksum(std::string_view canonicalEntries);

// True for 1..64 letters, digits, '_' or '-': the only store names that reach the disk.
bool isValidStoreName(std::string_view name);

class Store {
 public:
  using Reporter = std::function<void(const std::string& line)>;

  // Records as files in dataDir (a FileMedium); the directory is created on the first successful commit.
  explicit Store(std::filesystem::path dataDir);
  Store(std::filesystem::path dataDir, Reporter report);  // lines go to report instead of stderr
  explicit Store(std::unique_ptr<RecordMedium> medium, Reporter report = {});
  ~Store();  // commits what is still dirty
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // The same live record for the whole run; reads the medium at most once per name.
  // Throws std::invalid_argument for a name that isValidStoreName() refuses.
  SaveRecord& open(const std::string& storeName);

  // Writes every dirty record durably. Never throws. A record whose write fails stays
  // dirty and is written whole at the next commit that succeeds. Costs no system call
  // when nothing is dirty.
  void commit();

  // Where a record lives in the data directory (throws std::invalid_argument like open()).
  std::filesystem::path fileFor(const std::string& storeName) const;

  // True after the last commit that had something to write succeeded.
  bool healthy() const { return !failing_; }

  // Why progress is not being saved now, in a few words a player can read ("" while it is): another copy writes
  // here, a record could not be read, or the last commit failed. For a window to say so; the lines said to the
  // reporter hold the details.
  std::string notSaving() const;

 private:
  struct Slot {
    SaveRecord record;
    // Damaged copies the medium could not keep aside yet: nothing is written before they are.
    std::vector<RecordMedium::Copy> damagedInPlace;
    std::vector<std::string> damagedProblems;
    // The record's revision when it was last found too big to store: no use trying again before it changes.
    std::optional<unsigned long long> tooBigAt;
    std::string saved;  // the saved form last written, its room kept for the next commit
  };

  void load(const std::string& name, Slot& slot);
  bool commitOne(const std::string& name, Slot& slot, std::string& failure);
  void say(const std::string& line) const;
  std::string placeOf(const std::string& name) const;  // for messages

  std::filesystem::path dir_;  // empty for a medium given whole
  std::unique_ptr<RecordMedium> medium_;
  Reporter report_;
  std::map<std::string, std::unique_ptr<Slot>> slots_;
  bool failing_ = false;
  // Set when this copy must not write at all: another copy of the game writes here (so the two can never mix their
  // records), or a record could not be read (so nothing may replace it).
  bool readOnly_ = false;
  bool otherCopy_ = false;  // readOnly_ because another copy writes here
};

}  // namespace st
