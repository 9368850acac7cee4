#include "platform/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace st {

std::filesystem::path defaultDataDir() {
  // Relative values are ignored, as the XDG base directory rules ask.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "sunken-temple";
  }
  std::filesystem::path home;
  if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] != '\0') {
    home = pw->pw_dir;
  } else {
    home = ".";
  }
  return home / ".local" / "share" / "sunken-temple";
}

}  // namespace st
