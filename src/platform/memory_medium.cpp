/*
 * Keeps records in a map, where each commit turns the previous main copy into the single backup.
 * The fault fields are tested first, so a played-back failure leaves the records unchanged.
 */
#include "platform/memory_medium.h"

#include <utility>

namespace st {

RecordMedium::Loaded MemoryMedium::load(const std::string& name) {
  Loaded out;
  if (!unreadable.empty()) {
    out.status = Loaded::Status::Unreadable;
    out.problem = unreadable;
    return out;
  }
  auto it = records.find(name);
  if (it == records.end()) return out;
  if (it->second.main) {
    out.status = Loaded::Status::Ok;
    out.copies.push_back({*it->second.main, name});
  }
  // Listed even without a main copy; the status then stays Missing.
  if (it->second.backup) out.copies.push_back({*it->second.backup, name + ".bak"});
  return out;
}

std::string MemoryMedium::setAside(const std::string& name, const Copy& damaged, const std::string& problem) {
  (void)problem;
  if (refuseSetAside) return "";
  Held& held = records[name];
  // Relies on the labels load gives: the bare name means the main copy, anything else the backup.
  std::optional<std::string>& from = damaged.where == name ? held.main : held.backup;
  from.reset();
  keptAside.push_back(damaged);
  return damaged.where + ".damaged-" + std::to_string(keptAside.size());
}

bool MemoryMedium::commit(const std::string& name, std::string_view bytes, std::string& failure) {
  if (!commitFailure.empty()) {
    failure = commitFailure;
    return false;
  }
  Held& held = records[name];
  if (held.main) held.backup = std::move(held.main);
  held.main = std::string(bytes);
  return true;
}

}  // namespace st
