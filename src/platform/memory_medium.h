// Records kept in memory only: for tests, and for runs that must never touch the player's own record (the
// browser's script runner). Holds a main copy and one backup per name, like the file medium.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/record_medium.h"

namespace st {

class MemoryMedium : public RecordMedium {
 public:
  Loaded load(const std::string& name) override;
  std::string setAside(const std::string& name, const Copy& damaged, const std::string& problem) override;
  bool commit(const std::string& name, std::string_view bytes, std::string& failure) override;

  // What it holds, open to whoever seeds or inspects it.
  struct Held {
    std::optional<std::string> main, backup;
  };
  std::map<std::string, Held> records;
  std::vector<Copy> keptAside;  // copies set aside, in the order they came
  // Faults to play back: a load that cannot read, a commit that fails, a copy that cannot be set aside.
  std::string unreadable;
  std::string commitFailure;
  bool refuseSetAside = false;
};

}  // namespace st
