// Feeds arbitrary bytes to the content loader as a symbol file (and, after a line "--", as the library file before
// it). The loader's source is compiled into this target with coverage instrumentation (see CMakeLists.txt). Whatever
// the bytes, it either loads a library whose every reference holds, or reports a ContentError: nothing else may
// come out of it, and it must not crash.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/content.h"

namespace {

namespace fs = std::filesystem;

const char* const kLibrary =
    R"({"symbolFiles": ["symbols.json"], "root": "GameRoot", "fonts": ["f.ttf"], "sounds": {"S": "s.ogg"}})";

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

const fs::path& workDir() {
  static const fs::path dir = [] {
    // Memory-backed where possible: speed is what finds faults.
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                         : fs::temp_directory_path();
    std::string tmpl = (base / "content-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) __builtin_trap();
    return fs::path(tmpl);
  }();
  return dir;
}

// What a library that loaded must hold: every reference resolved, every frame number inside its clip.
void checkLoaded(const st::Library& lib) {
  check(lib.root && lib.root->kind == st::Symbol::Kind::Clip);
  check(lib.stageWidth >= 1 && lib.stageHeight >= 1 && lib.fps >= 1);
  for (const auto& [id, s] : lib.symbols) {
    check(s && s->frames >= 1);
    if (s->kind == st::Symbol::Kind::Clip) check(s->stops.size() == static_cast<std::size_t>(s->frames) + 1);
    for (const auto& [label, f] : s->labels) check(f >= 1 && f <= s->frames);
    for (const st::Placement& p : s->children) check(p.symbol && p.from >= 1 && p.from <= p.to && p.to <= s->frames);
    if (s->kind == st::Symbol::Kind::Button) check(s->up != nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path& dir = workDir();
  std::error_code ec;
  fs::create_directory(dir, ec);
  // Files an input may name: art, a font, a sound, an include.
  write(dir / "ok.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'/>");
  write(dir / "f.ttf", "");
  write(dir / "s.ogg", "");
  write(dir / "inc.json", R"({"children": [{"symbol": "GameRoot", "frames": [1, 1]}]})");
  std::string library = kLibrary, symbols = bytes;
  if (std::size_t cut = bytes.find("\n--\n"); cut != std::string::npos) {
    library = bytes.substr(0, cut);
    symbols = bytes.substr(cut + 4);
  }
  write(dir / "library.json", library);
  write(dir / "symbols.json", symbols);
  try {
    checkLoaded(*st::loadLibrary(dir.string()));
  } catch (const st::ContentError& e) {
    check(e.what()[0] != '\0');
  }  // anything else escapes, and libFuzzer reports it as a crash
  fs::remove_all(dir, ec);  // removed after every input, so a finished run leaves nothing behind
  return 0;
}
