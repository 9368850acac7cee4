// Feeds arbitrary bytes to the save-record loader, both directly and as the file on disk.
//
// sunken_core is not built with coverage instrumentation, so a fuzzer linked against it
// alone could not steer into the parser. This target therefore compiles its own copy of
// the store's sources, renamed into namespace st_fuzz so it does not clash with the
// library's copy in the link. Every header those sources use is included first, so the
// renaming touches nothing else. JSON_DIAGNOSTICS puts nlohmann-json in another inline
// namespace too; otherwise the linker may keep the library's uninstrumented parser.
#define JSON_DIAGNOSTICS 1
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#define st st_fuzz
#include "../../src/platform/store.cpp"
#include "../../src/state/save_record.cpp"
#undef st

#include <stdlib.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool sameEntries(const std::map<std::string, st_fuzz::Value>& a, const std::map<std::string, st_fuzz::Value>& b) {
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
  doc["checksum"] = st_fuzz::hex16(st_fuzz::fnv1a64(doc["entries"].dump()));
  return doc.dump();
}

// What parses must come back the same after the store writes it again.
st_fuzz::ParsedRecord parseAndCheck(const std::string& bytes) {
  st_fuzz::ParsedRecord parsed = st_fuzz::parseRecord(bytes);
  if (parsed.ok) {
    st_fuzz::ParsedRecord again = st_fuzz::parseRecord(st_fuzz::serializeRecord(parsed.entries));
    check(again.ok && again.dropped == 0 && sameEntries(again.entries, parsed.entries));
  } else {
    check(!parsed.problem.empty() && parsed.entries.empty());
  }
  return parsed;
}

// The bytes as the file on disk: load, keep a damaged file aside, commit, reload.
void loadFromDisk(const std::string& bytes, const st_fuzz::ParsedRecord& parsed) {
  const fs::path& dir = workDir();
  std::error_code ec;
  fs::create_directory(dir, ec);
  {
    std::ofstream out(dir / "saveData.json", std::ios::binary);
    out << bytes;
  }
  std::map<std::string, st_fuzz::Value> live;
  {
    st_fuzz::Store store(dir, [](const std::string&) {});
    st_fuzz::SaveRecord& record = store.open("saveData");
    check(sameEntries(record.entries(), parsed.ok ? parsed.entries : std::map<std::string, st_fuzz::Value>{}));
    check(parsed.ok == fs::exists(dir / "saveData.json"));
    record.write("fuzzMark", 1);
    store.commit();
    check(!record.dirty());
    live = record.entries();
  }
  st_fuzz::Store fresh(dir, [](const std::string&) { __builtin_trap(); });  // nothing may be damaged now
  check(sameEntries(fresh.open("saveData").entries(), live));
  fs::remove_all(dir, ec);  // removed after every input, so a finished run leaves nothing behind
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  st_fuzz::ParsedRecord parsed = parseAndCheck(bytes);
  if (std::optional<std::string> fixed = withValidHeader(bytes)) {
    loadFromDisk(*fixed, parseAndCheck(*fixed));
  } else {
    loadFromDisk(bytes, parsed);
  }
  return 0;
}
