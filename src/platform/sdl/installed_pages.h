#pragma once
// Where the game's own pages (the walkthrough, the page about the game) are on this machine: installed beside the
// game (PREFIX/share/sunken-temple/pages for PREFIX/bin/sunken-temple), or in the build tree (build/pages beside
// build/sunken-temple), where CMake writes them.
#include <string>

namespace st {

// The absolute folder of the bundled pages, found from the running binary; "" when there is none.
std::string installedPagesDir();

// The same rule for a binary at `exe` (tests use it on folders of their own).
std::string pagesDirBeside(const std::string& exe);

}  // namespace st
