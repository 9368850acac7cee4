#pragma once

#include <filesystem>

namespace st {

// Where the game keeps its save records: $XDG_DATA_HOME/sunken-temple when that is an
// absolute path, else $HOME/.local/share/sunken-temple (the home from the user database
// when HOME is unset). The directory is not created here.
std::filesystem::path defaultDataDir();

}  // namespace st
