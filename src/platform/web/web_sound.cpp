#include "platform/web/web_sound.h"

#include <emscripten.h>

#include <algorithm>

namespace st {

namespace {
EM_JS(void, st_sound_play, (double id, const char* url, double startMs, int loops), {
  StWeb.sound.play(id, UTF8ToString(url), startMs, loops);
});
EM_JS(void, st_sound_stop, (double id), { StWeb.sound.stop(id); });

// Channel ids are unique over the page's life, across restarts, so a late "ended" never reaches a newer sound.
std::uint64_t nextId = 1;
WebSound* live = nullptr;  // the one the page's reports go to
}  // namespace

WebSound::~WebSound() {
  stopAll();
  if (live == this) live = nullptr;
}

Channel WebSound::play(const std::string& sound, double startMs, int loops) {
  live = this;
  Channel handle{nextId++};
  auto file = files_.find(sound);
  if (file == files_.end()) return handle;
  live_.push_back({handle.id, sound});
  // A count below one plays once, as on the desktop.
  st_sound_play(static_cast<double>(handle.id), file->second.c_str(), startMs, std::max(loops, 1));
  return handle;
}

void WebSound::stop(Channel channel) {
  auto it = std::find_if(live_.begin(), live_.end(), [&](const Live& l) { return l.id == channel.id; });
  if (it == live_.end()) return;
  st_sound_stop(static_cast<double>(it->id));
  live_.erase(it);
}

void WebSound::stopAll() {
  for (const Live& l : live_) st_sound_stop(static_cast<double>(l.id));
  live_.clear();
}

std::vector<std::string> WebSound::playing() const {
  std::vector<std::string> out;
  for (const Live& l : live_) out.push_back(l.sound);
  return out;
}

void WebSound::ended(std::uint64_t id) {
  if (!live) return;
  auto& v = live->live_;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Live& l) { return l.id == id; }), v.end());
}

}  // namespace st
