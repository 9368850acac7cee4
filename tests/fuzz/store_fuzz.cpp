// Feeds arbitrary bytes to the save-record loader, both directly and as the file on disk. The store's sources
// are compiled into this target with coverage instrumentation (see CMakeLists.txt), so the fuzzer can steer into
// the parser.
#include <stdlib.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

#include "platform/store.h"

namespace {

namespace fs = std::filesystem;

bool sameEntries(const std::map<std::string, st::Value>& a, const std::map<std::string, st::Value>& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
    if (const double* x = std::get_if<double>(&ia->second)) {
      if (std::bit_cast<std::uint64_t>(*x) != std::bit_cast<std::uint64_t>(std::get<double>(ib->second))) return false;
    } else if (ia->second != ib->second) {
      return false;
    }
  }
  return true;
}

const fs::path& workDir() {
  static const fs::path dir = [] {
    // Memory-backed where possible: fsync costs nothing there, and speed is what finds faults.
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                         : fs::temp_directory_path();
    std::string tmpl = (base / "store-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) __builtin_trap();
    return fs::path(tmpl);
  }();
  return dir;
}

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Random bytes almost never carry the right checksum, which would leave everything behind
// the checksum unexplored; this turns any JSON document into a record with a valid header
// (a document without "entries" becomes the entries).
std::optional<std::string> withValidHeader(const std::string& bytes) {
  nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return std::nullopt;
  if (!doc.is_object() || !doc.contains("entries")) doc = nlohmann::json{{"entries", std::move(doc)}};
  doc["format"] = "sunken-temple-save";
  doc["version"] = 1;
  doc["checksum"] = st::contentChecksum(doc["entries"].dump());
  return doc.dump();
}

// What parses must come back the same after the store writes it again.
st::ParsedRecord parseAndCheck(const std::string& bytes) {
  st::ParsedRecord parsed = st::parseRecord(bytes);
  if (parsed.ok) {
    st::ParsedRecord again = st::parseRecord(st::serializeRecord(parsed.entries));
    check(again.ok && again.dropped == 0 && sameEntries(again.entries, parsed.entries));
  } else {
    check(!parsed.problem.empty() && parsed.entries.empty());
  }
  return parsed;
}

// The bytes as the file on disk: load, keep a damaged file aside, commit, reload.
void loadFromDisk(const std::string& bytes, const st::ParsedRecord& parsed) {
  const fs::path& dir = workDir();
  std::error_code ec;
  fs::create_directory(dir, ec);
  {
    std::ofstream out(dir / "saveData.json", std::ios::binary);
    out << bytes;
  }
  std::map<std::string, st::Value> live;
  {
    st::Store store(dir, [](const std::string&) {});
    st::SaveRecord& record = store.open("saveData");
    check(sameEntries(record.entries(), parsed.ok ? parsed.entries : std::map<std::string, st::Value>{}));
    check(parsed.ok == fs::exists(dir / "saveData.json"));
    record.write("fuzzMark", 1);
    store.commit();
    check(!record.dirty());
    live = record.entries();
  }
  st::Store fresh(dir, [](const std::string&) { __builtin_trap(); });  // nothing may be damaged now
  check(sameEntries(fresh.open("saveData").entries(), live));
  fs::remove_all(dir, ec);  // removed after every input, so a finished run leaves nothing behind
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  st::ParsedRecord parsed = parseAndCheck(bytes);
  if (std::optional<std::string> fixed = withValidHeader(bytes)) {
    loadFromDisk(*fixed, parseAndCheck(*fixed));
  } else {
    loadFromDisk(bytes, parsed);
  }
  return 0;
}
