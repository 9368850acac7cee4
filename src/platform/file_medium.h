// Records as files in one directory: <dir>/<name>.json, its backup <name>.json.bak, copies that failed to parse
// kept as <name>.json.damaged-<UTC time>, and <name>.lock, held by the one copy of the game that writes here.
//
// commit() writes <name>.json.tmp, fsyncs it, hard-links the current file to <name>.json.bak, renames the tmp
// over <name>.json and fsyncs the directory, so a crash leaves either the old or the new record. No link is ever
// followed: a record, backup or lock file that is a symbolic link is refused, and the temporary files are created
// exclusively.
#pragma once

#include <filesystem>
#include <string>

#include "platform/record_medium.h"

namespace st {

class FileMedium : public RecordMedium {
 public:
  explicit FileMedium(std::filesystem::path dir);  // created on the first commit
  ~FileMedium() override;
  FileMedium(const FileMedium&) = delete;
  FileMedium& operator=(const FileMedium&) = delete;

  Loaded load(const std::string& name) override;
  std::string setAside(const std::string& name, const Copy& damaged, const std::string& problem) override;
  bool commit(const std::string& name, std::string_view bytes, std::string& failure) override;
  bool mayWrite(const std::string& name, std::string& why) override;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  bool prepareDirectory(std::string& failure);
  void takeLock(const std::string& name);
  // The four files of a commit, made once per record name rather than at every commit.
  struct CommitPaths {
    std::string name;
    std::filesystem::path main, tmp, bak, bakTmp;
  };
  const CommitPaths& commitPaths(const std::string& name);

  std::filesystem::path dir_;
  bool dirReady_ = false;
  int lockFd_ = -1;
  std::string lockedOut_;
  CommitPaths paths_;  // why this copy may not write: another copy holds the lock, or the lock is a link
};

}  // namespace st
