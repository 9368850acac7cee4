// Where the committed bytes of records live: files in a directory on the desktop, browser storage on the web.
// The store (store.h) decides what the bytes mean; a medium only keeps them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace st {

inline constexpr std::size_t kMaxRecordBytes = 1 << 20;  // a bigger copy is taken as damaged

class RecordMedium {
 public:
  struct Copy {            // one stored copy of a record, newest first in load()'s answer
    std::string bytes;
    std::string where;     // for messages: a file name or a storage key
  };
  struct Loaded {
    // Missing: there is no main copy (copies may still hold backups, newest first).
    // Unreadable: a copy exists but could not be read; nothing about it is known, so nothing may replace it.
    enum class Status { Missing, Ok, Unreadable } status = Status::Missing;
    std::vector<Copy> copies;   // when Ok: the main copy first, then backups, newest first
    std::string problem;        // when Unreadable: why (e.g. "Permission denied")
  };
  virtual ~RecordMedium() = default;
  virtual Loaded load(const std::string& name) = 0;
  // Keeps a copy that failed to parse aside under another name, never deleted; returns where it went ("" if it
  // could not be moved, in which case it must never be overwritten).
  virtual std::string setAside(const std::string& name, const Copy& damaged, const std::string& problem) = 0;
  // Replaces the record durably and atomically (keeping the previous copy as backup where the medium can);
  // false with a reason when it could not.
  virtual bool commit(const std::string& name, std::string_view bytes, std::string& failure) = 0;
  // Whether this copy of the game may write (the desktop's one-writer lock); false with the reason, a whole
  // sentence for the player ("another copy of the game is using ...; this one plays on without saving ...").
  virtual bool mayWrite(const std::string& name, std::string& why) { (void)name; (void)why; return true; }
};

}  // namespace st
