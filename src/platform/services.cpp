/*
 * Decides what a link in the game may open and starts the desktop's browser for it, and keeps a
 * log in place of real sound. A link passes from SystemBrowser::open to desktopLinkTarget, which
 * looks it up in the BundledPages table, prefers an installed page to the address and returns
 * empty text for a refusal. Only a target that comes back non-empty is recorded and, with
 * launching on, handed to a child process. The sound half shares one list of live channels, which
 * play fills and the two stops empty.
 */
#include "platform/services.h"

#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <thread>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <sstream>

extern char** environ;

namespace st {

// Nothing here ends by itself: a sound asked for once stays in live_ until stop or stopAll takes
// it out. Ids count up from 1, so the idle handle's 0 matches no live entry.
Channel RecordingSound::play(const std::string& sound, double startMs, int loops) {
  (void)startMs;
  Channel c{next_++};
  live_.push_back({c.id, sound});
  log_.push_back({"play", sound, c.id, loops});
  return c;
}

void RecordingSound::stop(Channel channel) {
  auto it = std::find_if(live_.begin(), live_.end(), [&](auto& l) { return l.id == channel.id; });
  // An idle handle or a channel already stopped is not in the list and leaves no log entry.
  if (it == live_.end()) return;
  log_.push_back({"stop", it->sound, it->id, 0});
  live_.erase(it);
}

void RecordingSound::stopAll() {
  // One entry stands for all the channels, and it is logged even when nothing plays.
  log_.push_back({"stopAll", "", 0, 0});
  live_.clear();
}

std::vector<std::string> RecordingSound::playing() const {
  std::vector<std::string> out;
  for (auto& l : live_) out.push_back(l.sound);
  return out;
}

bool isSafeWebAddress(const std::string& url) {
  std::string lower;
  for (char ch : url) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  size_t rest;
  if (lower.rfind("https://", 0) == 0) rest = 8;
  else if (lower.rfind("http://", 0) == 0) rest = 7;
  else return false;
  if (url.size() <= rest || url[rest] == '/') return false;
  // No control characters or blanks: the address goes to another program as one argument.
  return std::none_of(url.begin(), url.end(), [](char ch) {
    return static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f;
  });
}

BundledPages BundledPages::parse(const std::string& table) {
  BundledPages out;
  std::istringstream words(table);
  std::string entry;
  while (words >> entry) {
    // Split at the last '=', since an address may hold one and a page name may not: an address
    // ending in "?n=1" followed by "=help.html" keeps its own '='.
    size_t eq = entry.rfind('=');
    std::string url = eq == std::string::npos ? "" : entry.substr(0, eq);
    std::string page = eq == std::string::npos ? "" : entry.substr(eq + 1);
    if (!isSafeWebAddress(url) || !isBundledPageName(page)) {
      std::cerr << "sunken-temple: the bundled pages' entry '" << entry << "' is not ADDRESS=PAGE.html; left out\n";
      continue;
    }
    out.entries_.emplace_back(url, page);
  }
  return out;
}

const BundledPages& BundledPages::ofBuild() {
#ifdef ST_BUNDLED_PAGES
  // Parsed on the first call only, so a malformed entry is reported once.
  static const BundledPages table = parse(ST_BUNDLED_PAGES);
#else
  static const BundledPages table;
#endif
  return table;
}

std::string BundledPages::pageFor(const std::string& url) const {
  // An exact, case-sensitive match; if an address is listed twice, the first entry wins.
  for (auto& [address, page] : entries_)
    if (address == url) return page;
  return "";
}

std::vector<std::string> BundledPages::pages() const {
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (std::find(out.begin(), out.end(), e.second) == out.end()) out.push_back(e.second);
  return out;
}

bool isBundledPageName(const std::string& name) {
  const std::string ext = ".html";
  // The `<=` refuses a bare ".html". A dot or slash before the extension is refused below, so a
  // name cannot lead out of the pages' folder.
  if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) return false;
  return std::all_of(name.begin(), name.end() - static_cast<std::ptrdiff_t>(ext.size()), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
  });
}

std::string fileUrl(const std::string& absolutePath) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (char ch : absolutePath) {
    // Unsigned first: where char is signed, a byte such as 0xC3 would be negative and index
    // outside `hex`. It becomes "%C3", and a blank (0x20) "%20".
    auto u = static_cast<unsigned char>(ch);
    if (std::isalnum(u) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      out += ch;
    } else {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

std::string desktopLinkTarget(const std::string& url, const BundledPages& bundled, const std::string& pagesDir) {
  // The game's own pages, by the URLs made here from the folder they are installed in: the only local files.
  std::vector<std::string> own;
  std::string page = bundled.pageFor(url), mapped;
  if (!pagesDir.empty() && pagesDir[0] == '/') {
    for (auto& name : bundled.pages()) {
      std::error_code ec;
      auto path = (std::filesystem::path(pagesDir) / name).lexically_normal();
      // With `ec`, a file that cannot be examined counts as absent instead of throwing.
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      own.push_back(fileUrl(path.string()));
      if (name == page) mapped = own.back();
    }
  }
  // An installed page goes before the address it replaces; when it is not installed, `mapped` is
  // empty and the web address itself is the answer.
  if (!mapped.empty()) return mapped;
  if (isSafeWebAddress(url)) return url;
  if (std::find(own.begin(), own.end(), url) != own.end()) return url;
  return "";
}

bool SystemBrowser::open(const std::string& url, const std::string& windowName) {
  std::string target = desktopLinkTarget(url, BundledPages::ofBuild(), pagesDir_);
  if (target.empty()) {
    std::cerr << "sunken-temple: refused to open '" << url
              << "': only http and https addresses and the game's own pages are opened\n";
    return false;
  }
  // Recorded before the launch, so an address whose browser fails to start is listed too.
  opened_.push_back({url, windowName});
  if (!launch_) return true;
  if (target == url && !BundledPages::ofBuild().pageFor(url).empty())
    std::cerr << "sunken-temple: the game's page for " << url << " is not installed in '" << pagesDir_
              << "'; opening the address itself\n";
#ifdef __EMSCRIPTEN__
  // A browser page starts no programs; the web backend's own Browser opens links there.
  (void)program_;
  return false;
#else
  // The window name has no meaning for a desktop browser; the address is one argument, no shell involved.
  const char* argv[] = {program_.c_str(), target.c_str(), nullptr};
  pid_t pid;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The result is the error number itself, 0 for success; pid means something only then.
  int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::cerr << "sunken-temple: could not start " << program_ << " for " << target << "\n";
    return false;
  }
  // xdg-open hands over to the browser and ends; reap it off the game thread so no zombie stays.
  std::thread([pid] {
    int status;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

}  // namespace st
