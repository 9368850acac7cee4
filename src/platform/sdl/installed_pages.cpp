#include "platform/sdl/installed_pages.h"

#include <filesystem>

namespace st {

std::string pagesDirBeside(const std::string& exe) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path bin = fs::absolute(exe, ec).parent_path();
  if (ec) return "";
  // The installed layout first, as the content is found (an installed game never reads its build tree).
  for (fs::path dir : {bin.parent_path() / "share" / "sunken-temple" / "pages", bin / "pages"}) {
    if (fs::is_directory(dir, ec)) return fs::weakly_canonical(dir, ec).string();
  }
  return "";
}

std::string installedPagesDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "" : pagesDirBeside(exe.string());
}

}  // namespace st
