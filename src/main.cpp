// sunken-temple: the game in a window, or headless under a script (see docs/automation.md).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <fstream>
#include <iostream>
#include <string>

#include "game/automation.h"
#include "platform/cairo/cairo_compositor.h"
#include "platform/cairo/picture_check.h"
#include "platform/data_dir.h"
#include "platform/sdl/desktop.h"
#include "window_session.h"

namespace {
// The content ships beside the installed binary (../share/sunken-temple/content); a build tree uses its sources.
std::string findContent() {
  // The error_code overloads report failure without throwing, so a system without a readable
  // /proc/self/exe falls through to ST_CONTENT_DIR.
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // The first parent_path() drops the binary's name and the second its directory:
    // /usr/bin/sunken-temple gives /usr/share/sunken-temple/content. The directory counts only if
    // it holds library.json.
    auto installed = exe.parent_path().parent_path() / "share" / "sunken-temple" / "content";
    if (std::filesystem::exists(installed / "library.json", ec)) return installed.string();
  }
  return ST_CONTENT_DIR;
}

// Returns only for a good number; anything else ends the process with status 2. The digit test is
// needed because std::stoull alone would read "12x" as 12 and wrap "-1" to a huge value. Twenty
// digits is the length of the largest 64-bit number, and a 20-digit text beyond it throws
// out_of_range, which leads to the same message.
unsigned long long wholeNumber(const std::string& text, const std::string& option) {
  bool digits = !text.empty() && text.size() <= 20 &&
                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  try {
    if (digits) return std::stoull(text);
  } catch (const std::out_of_range&) {
  }
  std::cerr << "sunken-temple: " << option << " takes a whole number, not '" << text << "'\n";
  std::exit(2);
}

void usage() {
  std::cerr << "usage: sunken-temple [--data-dir DIR] [--content DIR] [--window-size WxH] [--record FILE]\n"
               "       sunken-temple [--content DIR] --check-content   (status 3 if any file is broken)\n"
               "       sunken-temple [--data-dir DIR] [--seed N] --script FILE   (played in the window)\n"
               "       sunken-temple --headless [--data-dir DIR] [--seed N] --script FILE|-\n";
}
}  // namespace

// Status 2 means a command line or script that cannot be used and 3 means broken content;
// otherwise the status comes from the desktop or automation run.
int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Rasters come and go in megabytes: a fixed threshold has each one mapped and given back whole, where glibc's
  // sliding one would soon serve them from the heap and keep the freed memory resident.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  bool headless = false, checkContent = false;
  std::string script, dataDir, contentDir = findContent();
  st::RunOptions options;
  st::DesktopOptions desktop;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the word after the option and moves i past it, so the loop does not read it as an
    // option too. The name in a is a copy and still fits the error message afterwards.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    // The two tick counts are capped at 1u << 30, which is 1073741824, before the cast, so a
    // larger number still fits an int.
    if (a == "--headless") headless = true;
    else if (a == "--check-content") checkContent = true;
    else if (a == "--script") script = value();
    else if (a == "--data-dir") dataDir = value();
    else if (a == "--content") contentDir = value();
    else if (a == "--seed") options.seed = wholeNumber(value(), a);
    else if (a == "--quit-after") desktop.quitAfterTicks = static_cast<int>(std::min<unsigned long long>(wholeNumber(value(), a), 1u << 30));
    else if (a == "--window-shot") desktop.windowShot = value();
    else if (a == "--record") desktop.record = value();
    else if (a == "--stats") desktop.stats = true;
    else if (a == "--stats-from") desktop.statsFrom = static_cast<int>(std::min<unsigned long long>(wholeNumber(value(), a), 1u << 30));
    else if (a == "--window-size") {
      std::string v = value();
      int w = 0, h = 0;
      char end = 0;
      // The trailing %c catches leftovers: "1280x720" fills two fields and passes, "1280x720p"
      // fills three and "1280" only one, and both are refused.
      if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &end) != 2 || w < 320 || h < 180 || w > 16384 || h > 16384) {
        std::cerr << "sunken-temple: --window-size takes WIDTHxHEIGHT (at least 320x180), not '" << v << "'\n";
        return 2;
      }
      desktop.width = w;
      desktop.height = h;
    }
    else if (a == "--help" || a == "-h") { usage(); return 0; }
    else { usage(); return 2; }
  }
  // Settled after the loop, so the default directory is asked for only when no --data-dir was
  // given.
  options.dataDir = dataDir.empty() ? st::defaultDataDir() : std::filesystem::path(dataDir);

  std::unique_ptr<st::Library> library;
  try {
    library = st::loadLibrary(contentDir);
  } catch (const st::ContentError& e) {
    std::cerr << "sunken-temple: the game's content is broken: " << e.what() << "\n";
    return 3;
  }
  // Checking needs the loaded library but no fonts, window or script, so it ends here whatever
  // other modes were asked for.
  if (checkContent) {
    const std::vector<std::string> broken = st::unreadablePictures(*library);
    for (const std::string& line : broken) std::cerr << "sunken-temple: the game's content is broken: " << line << "\n";
    return broken.empty() ? 0 : 3;
  }

  st::registerFonts(library->fonts);  // before any picture with lettering is drawn
  if (!headless) {
    // Only the headless path below reads standard input, so "-" is refused before a window opens.
    if (script == "-") {
      std::cerr << "sunken-temple: a script played in the window is read from a file\n";
      return 2;
    }
    if (!script.empty() && !desktop.record.empty()) {
      std::cerr << "sunken-temple: --record takes what a player does; a script plays without one\n";
      return 2;
    }
    desktop.script = script;
    // The session is made inside runDesktop, which supplies the hit masks and screenshots. The
    // lambda holds references to main's locals, which live until runDesktop returns.
    return st::runDesktop(
        *library,
        [&](st::HitMasks& hits, st::Screenshots* shots) {
          return std::make_unique<st::WindowSession>(*library, hits, shots, options, desktop);
        },
        desktop);
  }
  if (script.empty()) {
    usage();
    return 2;
  }
  // Keep this order: the compositor is given rasters, and the automation is given hits and shots.
  // Locals are destroyed in reverse, so each object goes before the ones it was given.
  st::RasterCache rasters;
  st::HitMasks hits(st::rasterHitMask);
  st::CairoCompositor shots(*library, rasters);
  st::Automation automation(*library, hits, &shots, options, std::cout, std::cerr);
  if (script == "-") return automation.run(std::cin);
  std::ifstream in(script);
  if (!in) {
    std::cerr << "sunken-temple: cannot read script " << script << "\n";
    return 2;
  }
  return automation.run(in);
}
