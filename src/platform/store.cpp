/*
 * Keeps the game's saved records: turns them into checksummed JSON and back, and decides when they
 * are read, written or left alone. Store::open loads a record once into a slot, where parseRecord
 * tries the medium's copies in turn until one is good, and damaged ones are put aside.
 * Store::commit then sends the changed records through commitOne to the medium. All records share
 * the read-only flag, which stops saving for the whole store, and the failing flag, which keeps a
 * lasting failure from being reported again and again.
 */
#include "platform/store.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/file_medium.h"
#include "platform/fnv1a.h"
#include "platform/record_text.h"

namespace st {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Both are compared on reading, and a record with another name or version is refused, not
// converted; changing either turns away the records already saved.
constexpr const char* kFormatName = "sunken-temple-save";
constexpr int kFormatVersion = 1;
// Checked from the parser's callback, so parsing stops on the way down instead of building the
// whole tree first.
constexpr int kMaxDepth = 64;
// For a file that is within the limit itself but whose entries, in their saved form, are not.
constexpr const char* kTooBigToSave = "larger than 1 MiB once saved";  // deeper nesting is never ours, and dump() recurses

std::uint64_t fnv1a64(std::string_view bytes) {
  Fnv1a h;
  h.mix(bytes.data(), bytes.size());
  return h.value;
}

// The buffer holds 16 digits and the closing zero. Leading zeros stay, because parseHex16 takes
// exactly 16 characters: 0x1a becomes "000000000000001a".
std::string hex16(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Takes only what hex16 writes, so capital letters are refused. Each digit moves the value up 4
// bits, and 16 of them fill the 64 bits exactly: after '1', an 'f' gives 1 * 16 + 15 = 31.
std::optional<std::uint64_t> parseHex16(const std::string& s) {
  if (s.size() != 16) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return std::nullopt;
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  return v;
}

// Not derived from the JSON library's exceptions, so parseRecord can tell deep nesting from bad
// syntax.
struct TooDeep {};

// The text with every number too large for a double written as null, as a browser's JSON reading and writing
// would leave it, so the one value is dropped rather than the whole record.
std::string overflowingNumbersAsNull(std::string_view bytes) {
  // This does not check the syntax: whatever else is wrong in the text passes through for the
  // second parse to refuse. `inText` keeps digits inside strings as they are.
  std::string out;
  out.reserve(bytes.size());
  bool inText = false;
  for (std::size_t i = 0; i < bytes.size();) {
    char c = bytes[i];
    if (inText) {
      out += c;
      // A backslash takes the next character with it, so an escaped quote does not end the string.
      if (c == '\\' && i + 1 < bytes.size()) out += bytes[++i];
      else if (c == '"') inText = false;
      ++i;
    } else if (c == '"') {
      inText = true;
      out += c;
      ++i;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      // Takes the whole run of number characters. strchr also finds the closing zero of its list,
      // hence the separate test for a zero byte.
      std::size_t end = i + 1;
      while (end < bytes.size() && std::strchr("0123456789.eE+-", bytes[end]) && bytes[end] != '\0') ++end;
      std::string number(bytes.substr(i, end - i));
      // 1e999 reads as infinity and becomes null; 1e-999 reads as zero or nearly so, which is
      // finite, and its text stays.
      out += std::isfinite(std::strtod(number.c_str(), nullptr)) ? number : "null";
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

Json toJson(const Value& v) {
  return std::visit([](const auto& x) { return Json(x); }, v);
}

// The JSON library's dump, for the one case writeRecordText leaves to it (a key that is not UTF-8).
std::string serializeWithLibrary(const std::map<std::string, Value>& entries) {
  Json content = Json::object();
  for (const auto& [key, value] : entries) content[key] = toJson(value);
  std::string canonical;
  try {
    canonical = content.dump();
  } catch (const Json::type_error&) {
    // Invalid UTF-8 somewhere: store the readable form, and check what is stored.
    canonical = content.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Without this, `content` would still hold the invalid bytes: the dump below would throw, and
    // the checksum would be of other text than the stored one.
    content = Json::parse(canonical);
  }
  Json doc = Json::object();
  doc["format"] = kFormatName;
  doc["version"] = kFormatVersion;
  // The sum is of the compact dump, while the file is written indented; parseRecord dumps the
  // entries compactly again before it compares.
  doc["checksum"] = hex16(fnv1a64(canonical));
  doc["entries"] = std::move(content);
  return doc.dump(1) + "\n";
}

}  // namespace

// The name becomes a file name in fileFor; with no dot or slash allowed, it cannot point outside
// the folder.
bool isValidStoreName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string contentChecksum(std::string_view canonicalEntries) { return hex16(fnv1a64(canonicalEntries)); }

// Checks from the outside in: size, syntax, format, version, checksum, then the values. A refusal
// leaves `ok` unset and says why in `problem`; a single unusable value is only counted in
// `dropped`.
ParsedRecord parseRecord(std::string_view bytes) {
  ParsedRecord result;
  if (bytes.size() > kMaxRecordBytes) {
    result.problem = "larger than 1 MiB";
    return result;
  }
  Json doc;
  try {
    Json::parser_callback_t guard = [](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxDepth) throw TooDeep{};
      return true;
    };
    try {
      doc = Json::parse(bytes.begin(), bytes.end(), guard);
    } catch (const Json::out_of_range& e) {
      if (e.id != 406) throw;  // 406: a number too large for a double
      const std::string readable = overflowingNumbersAsNull(bytes);
      // The value is null from here on, so the checksum has to have been made over null as well.
      doc = Json::parse(readable.begin(), readable.end(), guard);
    }
  } catch (const TooDeep&) {
    result.problem = "nested too deeply";
    return result;
  } catch (const Json::exception&) {
    result.problem = "not valid JSON";
    return result;
  }

  if (!doc.is_object()) {
    result.problem = "not a save record";
    return result;
  }
  auto format = doc.find("format");
  if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormatName) {
    result.problem = "not a save record";
    return result;
  }
  auto version = doc.find("version");
  // The number must be written as an integer: 1.0 is refused here, before the versions are
  // compared.
  if (version == doc.end() || !version->is_number_integer()) {
    result.problem = "no format version";
    return result;
  }
  if (*version != kFormatVersion) {
    result.problem = "unknown format version " + version->dump();
    return result;
  }
  auto checksum = doc.find("checksum");
  auto entries = doc.find("entries");
  if (checksum == doc.end() || !checksum->is_string() || entries == doc.end() || !entries->is_object()) {
    result.problem = "incomplete save record";
    return result;
  }
  std::optional<std::uint64_t> expected = parseHex16(checksum->get_ref<const std::string&>());
  std::string canonical;
  try {
    canonical = entries->dump();  // parsed text is valid UTF-8, so this cannot fail in practice
  } catch (const Json::exception&) {
    result.problem = "unreadable content";
    return result;
  }
  // A checksum of the wrong length or with other characters counts as a mismatch too. Since the
  // entries were dumped anew, spacing and key order in the file make no difference.
  if (!expected || *expected != fnv1a64(canonical)) {
    result.problem = "checksum mismatch";
    return result;
  }

  for (const auto& [key, value] : entries->items()) {
    if (value.is_string()) {
      if (value.get_ref<const std::string&>().size() > kMaxTextBytes) {
        ++result.dropped;
      } else {
        result.entries.emplace(key, value.get<std::string>());
      }
    } else if (value.is_boolean()) {
      result.entries.emplace(key, value.get<bool>());
    } else if (value.is_number()) {
      // Integers become doubles too, so those beyond 2^53 may be rounded: 9007199254740993 comes
      // out as 9007199254740992.
      double d = value.get<double>();
      if (std::isfinite(d)) {
        result.entries.emplace(key, d);
      } else {
        ++result.dropped;
      }
    } else {
      ++result.dropped;  // null, array, object: no game key holds these
    }
  }
  // One size rule for every record the game takes in or writes out: its saved form, as commit() would write it. A
  // file can be smaller than that (written compactly by hand or another tool), and taking it in would leave a game
  // that plays on but can never be saved again.
  if (serializeRecord(result.entries).size() > kMaxRecordBytes) {
    // The earlier refusals return before any entry is taken in; here they must be emptied, so that
    // a refused record carries none.
    result.entries.clear();
    result.problem = kTooBigToSave;
    return result;
  }
  result.ok = true;
  return result;
}

std::string serializeRecord(const std::map<std::string, Value>& entries) {
  std::string out;
  serializeRecordInto(entries, out);
  return out;
}

// Whatever `out` held is replaced; when writeRecordText gives up, the library's text takes the
// place of anything it left there.
void serializeRecordInto(const std::map<std::string, Value>& entries, std::string& out) {
  if (!writeRecordText(entries, out)) out = serializeWithLibrary(entries);
}

Store::Store(fs::path dataDir) : Store(std::move(dataDir), Reporter{}) {}

// Members are initialised in the order the class declares them, so dir_ must stay declared before
// medium_: it copies the path that medium_ then moves from.
Store::Store(fs::path dataDir, Reporter report)
    : dir_(dataDir), medium_(std::make_unique<FileMedium>(std::move(dataDir))), report_(std::move(report)) {}

// dir_ stays empty here, and messages then name the record instead of a file.
Store::Store(std::unique_ptr<RecordMedium> medium, Reporter report)
    : medium_(std::move(medium)), report_(std::move(report)) {}

// The last chance to save: records changed since the last commit are written now.
Store::~Store() { commit(); }

fs::path Store::fileFor(const std::string& storeName) const {
  if (!isValidStoreName(storeName)) {
    throw std::invalid_argument("store name must be 1 to 64 letters, digits, '_' or '-'");
  }
  return dir_ / (storeName + ".json");
}

std::string Store::placeOf(const std::string& name) const {
  return dir_.empty() ? "'" + name + "'" : fileFor(name).string();
}

// Asking again for an open name returns the same record without reading the medium. Each record
// lives in its own heap slot, so opening others does not move it.
SaveRecord& Store::open(const std::string& storeName) {
  auto it = slots_.find(storeName);
  if (it != slots_.end()) return it->second->record;
  fileFor(storeName);  // refuses a bad name before anything touches the medium
  std::string why;
  // The flag holds for the whole store, so once it is set the medium is not asked again.
  if (!readOnly_ && !medium_->mayWrite(storeName, why)) {
    readOnly_ = otherCopy_ = true;
    say("sunken-temple: " + why);
  }
  auto slot = std::make_unique<Slot>();
  // Loaded before it is entered in slots_, so an exception on the way leaves no half-read record
  // behind.
  load(storeName, *slot);
  return slots_.emplace(storeName, std::move(slot)).first->second->record;
}

std::string Store::notSaving() const {
  // Asked first, because readOnly_ is set along with otherCopy_ and would give the wrong reason.
  if (otherCopy_) return "another copy of the game is saving to the same place";
  if (readOnly_) return "the saved game could not be read, so it is left as it is";
  if (failing_) return "the last save failed; it is tried again after every move";
  return "";
}

void Store::say(const std::string& line) const {
  if (report_) {
    report_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
}

// Fills the slot from the first good copy. A sound main copy is taken silently; in the other cases
// with copies, one line is put together that tells what was damaged, where it went and what the
// game starts with.
void Store::load(const std::string& name, Slot& slot) {
  RecordMedium::Loaded got = medium_->load(name);
  using Status = RecordMedium::Loaded::Status;
  if (got.status == Status::Unreadable) {
    // Saving over it could lose the last good record, and it may be readable again next time.
    bool alreadyQuiet = readOnly_;
    readOnly_ = true;
    if (!alreadyQuiet) {
      say("sunken-temple: cannot read the save record " + placeOf(name) + " (" + got.problem +
          "); the game goes on without saving and leaves every file as it is");
    }
    return;
  }
  if (got.copies.empty()) return;  // fresh installation

  // Only with status Ok is copies[0] the main record; otherwise all the copies are backups.
  const bool mainPresent = got.status == Status::Ok;
  std::vector<ParsedRecord> parsed;
  // The size stands for "none was good". Parsing stops at the first good copy, so `parsed` reaches
  // just as far as `chosen`.
  std::size_t chosen = got.copies.size();
  for (std::size_t i = 0; i < got.copies.size(); ++i) {
    parsed.push_back(parseRecord(got.copies[i].bytes));
    if (parsed.back().ok) {
      chosen = i;
      break;
    }
  }
  if (chosen == 0 && mainPresent) {
    slot.record = SaveRecord(std::move(parsed[0].entries));
    return;
  }

  // A copy that cannot be moved now is queued with its problem, and commitOne tries again before
  // it writes.
  auto keepAside = [&](std::size_t i) {
    std::string aside = medium_->setAside(name, got.copies[i], parsed[i].problem);
    if (aside.empty()) {
      slot.damagedInPlace.push_back(got.copies[i]);
      slot.damagedProblems.push_back(parsed[i].problem);
    }
    return aside;
  };
  std::string line = "sunken-temple: save record " + placeOf(name);
  // The next copy to report on. With a damaged main copy, a damaged first backup and a good second
  // one, `chosen` is 2: copy 0 is handled here, copy 1 in the loop, and copy 2 is restored.
  std::size_t i = 0;
  if (mainPresent) {
    line += " is damaged (" + parsed[0].problem + ")";
    std::string aside = keepAside(0);
    line += aside.empty() ? "; could not move it aside, it stays untouched" : "; kept it as " + aside;
    i = 1;
  } else {
    line += " is missing";
  }
  for (; i < chosen; ++i) {
    std::string aside = keepAside(i);
    line += "; the backup is damaged too (" + parsed[i].problem + ")";
    line += aside.empty() ? ", left it in place" : ", kept it as " + aside;
  }

  if (chosen < got.copies.size()) {
    // Dirty, so the next commit puts a good main copy back in place.
    slot.record = SaveRecord(std::move(parsed[chosen].entries), /*dirty=*/true);
    line += "; restored the backup " + got.copies[chosen].where;
  } else {
    // A count of 1 means the damaged main copy was the only one. With the main copy missing there
    // is at least one backup, or load would have returned above.
    if (got.copies.size() == (mainPresent ? 1u : 0u)) line += "; there is no backup";
    line += "; starting with an empty record";
  }
  say(line);
}

bool Store::commitOne(const std::string& name, Slot& slot, std::string& failure) {
  // Nothing is written while a damaged copy is still in its place, so a save cannot replace it.
  // Those moved before a failure are off the list and are not tried again.
  while (!slot.damagedInPlace.empty()) {
    const RecordMedium::Copy& damaged = slot.damagedInPlace.front();
    std::string aside = medium_->setAside(name, damaged, slot.damagedProblems.front());
    if (aside.empty()) {
      failure = "could not move the damaged record " + damaged.where + " aside";
      return false;
    }
    say("sunken-temple: kept the damaged save record (" + slot.damagedProblems.front() + ") as " + aside);
    // Only after the message, which uses the front problem. The two lists run in parallel and must
    // shrink together.
    slot.damagedInPlace.erase(slot.damagedInPlace.begin());
    slot.damagedProblems.erase(slot.damagedProblems.begin());
  }

  // The same revision would come out too big again, so it is not serialized anew; the next change
  // to the record lifts this.
  if (slot.tooBigAt == slot.record.revision()) {
    failure = "the record is larger than 1 MiB";
    return false;
  }
  // Into the slot's buffer, kept between commits: a commit allocates nothing once it has its size.
  serializeRecordInto(slot.record.entries(), slot.saved);
  const std::string& bytes = slot.saved;
  // The same limit as in parseRecord, so a record that is written is not refused for its size when
  // read back.
  if (bytes.size() > kMaxRecordBytes) {
    slot.tooBigAt = slot.record.revision();
    failure = "the record is larger than 1 MiB";
    return false;
  }
  return medium_->commit(name, bytes, failure);
}

void Store::commit() {
  if (readOnly_) return;  // said once when the record was opened
  bool any = false;
  for (auto& [name, slot] : slots_) any = any || slot->record.dirty();
  // With nothing changed, an earlier failure stays noted; no success is claimed without a write.
  if (!any) return;

  std::string failure;
  bool ok = true;
  try {
    for (auto& [name, slot] : slots_) {
      if (!slot->record.dirty()) continue;
      std::string oneFailure;
      if (commitOne(name, *slot, oneFailure)) {
        // Only after the medium took it: a record that failed stays dirty and is tried at the next
        // commit. The others are still attempted, and the first failure is the one reported.
        slot->record.markClean();
      } else if (ok) {
        ok = false;
        failure = oneFailure;
      }
    }
  } catch (const std::exception& e) {  // e.g. out of memory while serializing
    // An exception ends this round; the records not reached stay dirty.
    ok = false;
    failure = e.what();
  }
  if (!ok) {
    std::string why;
    // slots_ has a first entry here, since a dirty record was found above.
    if (!medium_->mayWrite(slots_.begin()->first, why)) {  // another copy started writing here meanwhile
      readOnly_ = otherCopy_ = true;
      say("sunken-temple: " + why);
      return;
    }
    // Said only when saving begins to fail, not at each retry.
    if (!failing_) {
      failing_ = true;
      say("sunken-temple: cannot save progress" + (dir_.empty() ? std::string() : " in " + dir_.string()) + " (" +
          failure + "); the game goes on and saving is retried after every action");
    }
  } else if (failing_) {
    // A failed record stays dirty, so a round without failure has written it too.
    failing_ = false;
    say("sunken-temple: progress is saved again" + (dir_.empty() ? std::string() : " in " + dir_.string()));
  }
}

}  // namespace st
