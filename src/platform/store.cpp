#include "platform/store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace st {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kFormatName = "sunken-temple-save";
constexpr int kFormatVersion = 1;
constexpr int kMaxDepth = 64;  // deeper nesting is never ours, and dump() recurses

std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string hex16(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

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

std::string errnoText(const char* step, int err) { return std::string(step) + ": " + std::strerror(err); }

struct TooDeep {};

// Reads a whole file, refusing anything over the size limit without reading it.
// Returns nullopt with err set (ENOENT when there is no file).
std::optional<std::string> readSmallFile(const fs::path& path, int& err, bool& tooBig) {
  tooBig = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    err = errno;
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(st.st_size) > kMaxRecordBytes) {
    tooBig = true;
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxRecordBytes) {  // grew while we read
      tooBig = true;
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

// Creates or truncates path, writes bytes and fsyncs. On failure removes the file.
bool writeFileSynced(const fs::path& path, std::string_view bytes, std::string& failure) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    failure = errnoText("create", errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      failure = errnoText("write", errno);
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    failure = errnoText("fsync", errno);
    ::close(fd);
    ::unlink(path.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    failure = errnoText("close", errno);
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

bool fsyncDirectory(const fs::path& dir, std::string& failure) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    failure = errnoText("open directory", errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  if (!ok) failure = errnoText("fsync directory", errno);
  ::close(fd);
  return ok;
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm {};
  ::gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Renames a damaged file to <file>.damaged-<UTC time>[-N] without replacing anything.
std::optional<fs::path> moveAside(const fs::path& file, int& err) {
  const std::string base = file.string() + ".damaged-" + utcStamp();
  for (int n = 1; n < 1000; ++n) {
    fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) continue;
    if (::rename(file.c_str(), target.c_str()) == 0) return target;
    err = errno;
    return std::nullopt;
  }
  err = EEXIST;
  return std::nullopt;
}

Json toJson(const Value& v) {
  return std::visit([](const auto& x) { return Json(x); }, v);
}

}  // namespace

bool isValidStoreName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string contentChecksum(std::string_view canonicalEntries) { return hex16(fnv1a64(canonicalEntries)); }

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
    doc = Json::parse(bytes.begin(), bytes.end(), guard);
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
  if (!expected || *expected != fnv1a64(canonical)) {
    result.problem = "checksum mismatch";
    return result;
  }

  for (const auto& [key, value] : entries->items()) {
    if (value.is_string()) {
      result.entries.emplace(key, value.get<std::string>());
    } else if (value.is_boolean()) {
      result.entries.emplace(key, value.get<bool>());
    } else if (value.is_number()) {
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
  result.ok = true;
  return result;
}

std::string serializeRecord(const std::map<std::string, Value>& entries) {
  Json content = Json::object();
  for (const auto& [key, value] : entries) content[key] = toJson(value);
  std::string canonical;
  try {
    canonical = content.dump();
  } catch (const Json::type_error&) {
    // Invalid UTF-8 somewhere: store the readable form, and check what is stored.
    canonical = content.dump(-1, ' ', false, Json::error_handler_t::replace);
    content = Json::parse(canonical);
  }
  Json doc = Json::object();
  doc["format"] = kFormatName;
  doc["version"] = kFormatVersion;
  doc["checksum"] = hex16(fnv1a64(canonical));
  doc["entries"] = std::move(content);
  return doc.dump(1) + "\n";
}

Store::Store(fs::path dataDir) : dir_(std::move(dataDir)) {}

Store::Store(fs::path dataDir, Reporter report) : dir_(std::move(dataDir)), report_(std::move(report)) {}

Store::~Store() {
  commit();
  if (lockFd_ >= 0) ::close(lockFd_);
}

void Store::takeLock(const std::string& name) {
  if (lockFd_ >= 0 || readOnly_) return;
  std::error_code ec;
  if (!fs::is_directory(dir_, ec)) return;  // nothing saved here yet: the first commit takes the lock
  int fd = ::open((dir_ / (name + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    return;
  }
  int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) {
    readOnly_ = true;
    say("sunken-temple: another copy of the game is using " + dir_.string() +
        "; this one plays on without saving, so neither spoils the other's progress");
  }
}

fs::path Store::fileFor(const std::string& storeName) const {
  if (!isValidStoreName(storeName)) {
    throw std::invalid_argument("store name must be 1 to 64 letters, digits, '_' or '-'");
  }
  return dir_ / (storeName + ".json");
}

SaveRecord& Store::open(const std::string& storeName) {
  auto it = slots_.find(storeName);
  if (it != slots_.end()) return it->second->record;
  fileFor(storeName);  // refuses a bad name before anything touches the disk
  takeLock(storeName);
  auto slot = std::make_unique<Slot>();
  load(storeName, *slot);
  return slots_.emplace(storeName, std::move(slot)).first->second->record;
}

void Store::say(const std::string& line) const {
  if (report_) {
    report_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
}

void Store::load(const std::string& name, Slot& slot) {
  const fs::path main = fileFor(name);
  const fs::path bak = dir_ / (name + ".json.bak");

  enum class State { missing, good, damaged };
  struct Reading {
    State state = State::missing;
    ParsedRecord parsed;
  };
  auto readOne = [](const fs::path& path) {
    Reading r;
    int err = 0;
    bool tooBig = false;
    std::optional<std::string> bytes = readSmallFile(path, err, tooBig);
    if (bytes) {
      r.parsed = parseRecord(*bytes);
      r.state = r.parsed.ok ? State::good : State::damaged;
    } else if (tooBig) {
      r.state = State::damaged;
      r.parsed.problem = "larger than 1 MiB";
    } else if (err == ENOENT || err == ENOTDIR) {
      r.state = State::missing;
    } else {
      r.state = State::damaged;
      r.parsed.problem = errnoText("could not be read", err);
    }
    return r;
  };

  Reading first = readOne(main);
  if (first.state == State::good) {
    slot.record = SaveRecord(std::move(first.parsed.entries));
    return;
  }
  Reading backup = readOne(bak);
  if (first.state == State::missing && backup.state == State::missing) return;  // fresh installation

  std::string line = "sunken-temple: save record " + main.string();
  if (first.state == State::damaged) {
    line += " is damaged (" + first.parsed.problem + ")";
    int err = 0;
    if (std::optional<fs::path> aside = moveAside(main, err)) {
      line += "; kept it as " + aside->string();
    } else {
      slot.damagedInPlace = true;
      slot.damagedProblem = first.parsed.problem;
      line += "; could not move it aside (" + std::string(std::strerror(err)) + "), it stays untouched";
    }
  } else {
    line += " is missing";
  }

  if (backup.state == State::good) {
    // Dirty, so the next commit puts a good main file back in place.
    slot.record = SaveRecord(std::move(backup.parsed.entries), /*dirty=*/true);
    line += "; restored the backup " + bak.string();
  } else {
    if (backup.state == State::damaged) {
      int err = 0;
      std::optional<fs::path> aside = moveAside(bak, err);
      line += "; the backup is damaged too (" + backup.parsed.problem + ")";
      line += aside ? ", kept it as " + aside->string() : ", left it in place";
    } else {
      line += "; there is no backup";
    }
    line += "; starting with an empty record";
  }
  say(line);
}

bool Store::prepareDirectory(std::string& failure) {
  if (dirReady_) return true;
  std::error_code ec;
  // Every directory that gets a new entry must be synced, or a crash can lose the new path.
  std::vector<fs::path> newEntryIn;
  for (fs::path p = fs::absolute(dir_, ec); !ec && p.has_relative_path() && !fs::exists(p, ec); p = p.parent_path()) {
    newEntryIn.push_back(p.parent_path());
  }
  fs::create_directories(dir_, ec);
  if (ec) {
    failure = "create directory: " + ec.message();
    return false;
  }
  if (!fs::is_directory(dir_, ec)) {
    failure = "not a directory";
    return false;
  }
  for (auto it = newEntryIn.rbegin(); it != newEntryIn.rend(); ++it) {
    if (!fsyncDirectory(*it, failure)) return false;
  }
  dirReady_ = true;
  return true;
}

bool Store::commitOne(const std::string& name, Slot& slot, std::string& failure) {
  const fs::path main = fileFor(name);
  const fs::path tmp = dir_ / (name + ".json.tmp");
  const fs::path bak = dir_ / (name + ".json.bak");
  const fs::path bakTmp = dir_ / (name + ".json.bak.tmp");

  if (slot.damagedInPlace) {
    int err = 0;
    std::optional<fs::path> aside = moveAside(main, err);
    if (!aside && err != ENOENT) {  // gone already: nothing left to protect
      failure = errnoText("move the damaged record aside", err);
      return false;
    }
    slot.damagedInPlace = false;
    if (aside) say("sunken-temple: kept the damaged save record (" + slot.damagedProblem + ") as " + aside->string());
  }

  const std::string bytes = serializeRecord(slot.record.entries());
  if (bytes.size() > kMaxRecordBytes) {
    failure = "the record is larger than 1 MiB";
    return false;
  }
  if (!writeFileSynced(tmp, bytes, failure)) return false;

  // The file being replaced becomes the backup. A hard link keeps the main file in place
  // throughout; where links are not supported, a synced copy does the same job.
  ::unlink(bakTmp.c_str());
  if (::link(main.c_str(), bakTmp.c_str()) != 0) {
    int err = errno;
    if (err != ENOENT) {
      int readErr = 0;
      bool tooBig = false;
      std::optional<std::string> old = readSmallFile(main, readErr, tooBig);
      if (!old) {
        failure = errnoText("keep backup", err);
        ::unlink(tmp.c_str());
        return false;
      }
      if (!writeFileSynced(bakTmp, *old, failure)) {
        ::unlink(tmp.c_str());
        return false;
      }
    }
  }
  struct stat st {};
  if (::lstat(bakTmp.c_str(), &st) == 0 && ::rename(bakTmp.c_str(), bak.c_str()) != 0) {
    failure = errnoText("keep backup", errno);
    ::unlink(bakTmp.c_str());
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), main.c_str()) != 0) {
    failure = errnoText("rename", errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return fsyncDirectory(dir_, failure);
}

void Store::commit() {
  if (readOnly_) return;  // said once when the record was opened
  bool any = false;
  for (auto& [name, slot] : slots_) any = any || slot->record.dirty();
  if (!any) return;

  std::string failure;
  bool ok = prepareDirectory(failure);
  if (ok && lockFd_ < 0) {
    takeLock(slots_.begin()->first);
    if (readOnly_) return;
  }
  if (ok) {
    try {
      for (auto& [name, slot] : slots_) {
        if (!slot->record.dirty()) continue;
        std::string oneFailure;
        if (commitOne(name, *slot, oneFailure)) {
          slot->record.markClean();
        } else if (ok) {
          ok = false;
          failure = oneFailure;
        }
      }
    } catch (const std::exception& e) {  // e.g. out of memory while serializing
      ok = false;
      failure = e.what();
    }
  }
  if (!ok) {
    dirReady_ = false;  // the directory may have gone: make sure of it again next time
    if (!failing_) {
      failing_ = true;
      say("sunken-temple: cannot save progress in " + dir_.string() + " (" + failure +
          "); the game goes on and saving is retried after every action");
    }
  } else if (failing_) {
    failing_ = false;
    say("sunken-temple: progress is saved again in " + dir_.string());
  }
}

}  // namespace st
