#include "platform/services.h"

#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <thread>

#include <algorithm>
#include <cctype>
#include <iostream>

extern char** environ;

namespace st {

Channel RecordingSound::play(const std::string& sound, double startMs, int loops) {
  (void)startMs;
  Channel c{next_++};
  live_.push_back({c.id, sound});
  log_.push_back({"play", sound, c.id, loops});
  return c;
}

void RecordingSound::stop(Channel channel) {
  auto it = std::find_if(live_.begin(), live_.end(), [&](auto& l) { return l.id == channel.id; });
  if (it == live_.end()) return;
  log_.push_back({"stop", it->sound, it->id, 0});
  live_.erase(it);
}

void RecordingSound::stopAll() {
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

bool SystemBrowser::open(const std::string& url, const std::string& windowName) {
  if (!isSafeWebAddress(url)) {
    std::cerr << "sunken-temple: refused to open '" << url << "': only http and https addresses are opened\n";
    return false;
  }
  opened_.push_back({url, windowName});
  if (!launch_) return true;
#ifdef __EMSCRIPTEN__
  // A browser page starts no programs; the web backend's own Browser opens links there.
  return false;
#else
  // The window name has no meaning for a desktop browser; the address is one argument, no shell involved.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::cerr << "sunken-temple: could not start xdg-open for " << url << "\n";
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
