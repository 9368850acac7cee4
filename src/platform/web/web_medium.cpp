/*
 * Serves the store's records from two places: the page's storage script, which holds the copies
 * found at boot, and mirror_, which holds this page's latest bytes for each name. Loading offers
 * the mirror first, so a game restarted within the page continues from its own last save. Commit
 * updates the mirror only after storage succeeds, while replace fills it beforehand.
 */
#include "platform/web/web_medium.h"

#include <emscripten.h>

#include <cstdlib>

namespace st {

namespace {

// Each copy the page found at boot, newest first; `i` counts from 0. Strings come back malloc'd (or null).
EM_JS(int, st_storage_count, (const char* name), { return StWeb.storage.copies(UTF8ToString(name)).length; });
EM_JS(char*, st_storage_bytes, (const char* name, int i), {
  return StWeb.toC(StWeb.storage.copies(UTF8ToString(name))[i].bytes);
});
EM_JS(char*, st_storage_where, (const char* name, int i), {
  return StWeb.toC(StWeb.storage.copies(UTF8ToString(name))[i].where);
});
EM_JS(char*, st_storage_set_aside, (const char* name, const char* where, const char* bytes, const char* problem), {
  return StWeb.toC(StWeb.storage.setAside(UTF8ToString(name), UTF8ToString(where), UTF8ToString(bytes),
                                          UTF8ToString(problem)));
});
// Returns "" when at least one kind of storage took the bytes, else why not.
EM_JS(char*, st_storage_commit, (const char* name, const char* bytes), {
  return StWeb.toC(StWeb.storage.commit(UTF8ToString(name), UTF8ToString(bytes)));
});
EM_JS(char*, st_storage_unavailable, (), { return StWeb.toC(StWeb.storage.unavailable()); });
EM_JS(int, st_storage_other_writer, (), { return StWeb.storage.otherWriter() ? 1 : 0; });

// Takes ownership of a malloc'd string from the page and frees it once copied. Null and "" both
// come back empty.
std::string take(char* s) {
  if (!s) return {};
  std::string out(s);
  std::free(s);
  return out;
}

}  // namespace

RecordMedium::Loaded WebMedium::load(const std::string& name) {
  Loaded loaded;
  auto mirrored = mirror_.find(name);
  if (mirrored != mirror_.end()) loaded.copies.push_back({mirrored->second, "this page's last save"});
  int n = st_storage_count(name.c_str());
  for (int i = 0; i < n; ++i) {
    Copy c{take(st_storage_bytes(name.c_str(), i)), take(st_storage_where(name.c_str(), i))};
    // Skips a stored copy identical to the first one, as the mirror and the newest stored copy
    // often are, so the same bytes are not offered twice.
    if (!loaded.copies.empty() && c.bytes == loaded.copies.front().bytes) continue;
    loaded.copies.push_back(std::move(c));
  }
  if (!loaded.copies.empty()) loaded.status = Loaded::Status::Ok;
  return loaded;
}

std::string WebMedium::setAside(const std::string& name, const Copy& damaged, const std::string& problem) {
  // Forgets the mirror only if it holds these very bytes; otherwise the next load would offer the
  // damaged record first again. A mirror with other content stays.
  if (mirror_.count(name) && mirror_[name] == damaged.bytes) mirror_.erase(name);
  return take(st_storage_set_aside(name.c_str(), damaged.where.c_str(), damaged.bytes.c_str(), problem.c_str()));
}

bool WebMedium::commit(const std::string& name, std::string_view bytes, std::string& failure) {
  std::string text(bytes);
  std::string why = take(st_storage_commit(name.c_str(), text.c_str()));
  if (!why.empty()) {
    failure = why;
    return false;
  }
  // Reached only after storage took the bytes, so a failed commit leaves the previous mirror in
  // place.
  mirror_[name] = std::move(text);
  return true;
}

bool WebMedium::mayWrite(const std::string& name, std::string& why) {
  (void)name;
  if (st_storage_other_writer()) {
    why = "the game is open in another tab or window, which saves the progress; this one plays on without saving";
    return false;
  }
  // An empty reason means storage can be used; any other text becomes part of the message.
  std::string reason = take(st_storage_unavailable());
  if (reason.empty()) return true;
  why = "this browser keeps no storage for the game (" + reason + "); it plays on without saving your progress";
  return false;
}

bool WebMedium::replace(const std::string& name, std::string_view bytes, std::string& failure) {
  // Set before storage is asked, so the next load finds the imported record first even when
  // writing is refused or fails.
  mirror_[name] = std::string(bytes);
  if (!mayWrite(name, failure)) return false;  // this page's game still starts on it
  return commit(name, bytes, failure);
}

std::string WebMedium::current(const std::string& name) const {
  auto it = mirror_.find(name);
  if (it != mirror_.end()) return it->second;
  // Without a mirror, copy 0 is the newest one the page found.
  int n = st_storage_count(name.c_str());
  return n > 0 ? take(st_storage_bytes(name.c_str(), 0)) : std::string();
}

}  // namespace st
