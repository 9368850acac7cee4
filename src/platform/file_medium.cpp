#include "platform/file_medium.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace st {
namespace {

namespace fs = std::filesystem;

std::string errnoText(const char* step, int err) { return std::string(step) + ": " + std::strerror(err); }

// What is wrong with a path the store's files may not be at; ELOOP is what O_NOFOLLOW answers for a link.
std::string whyRefused(const fs::path& path, int err) {
  if (err == ELOOP) return path.string() + " is a symbolic link, which the game does not follow";
  return path.string() + ": " + std::strerror(err);
}

// Makes way for a file of the store's own making: a regular file there is one a crash left behind and goes;
// anything else (a link, a directory) was put there by someone else and stays, refused.
bool clearStale(const fs::path& path, std::string& failure) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    failure = errnoText("inspect", errno);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    failure = whyRefused(path, ELOOP);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    failure = path.string() + " is not a regular file";
    return false;
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    failure = errnoText("remove", errno);
    return false;
  }
  return true;
}

// Reads a whole file; of one over the size limit only the first limit + 1 bytes, which is enough to tell it is
// too big. Returns 0 or the errno (ENOENT when there is no file).
int readRecordFile(const fs::path& path, std::string& bytes) {
  // Non-blocking, or a pipe planted here would stop the game; a regular file reads the same either way.
  // No link is followed: one planted here could show the game any file, or make it write through to one.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return err;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  bytes.clear();
  char buf[65536];
  while (bytes.size() <= kMaxRecordBytes) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  if (bytes.size() > kMaxRecordBytes + 1) bytes.resize(kMaxRecordBytes + 1);
  ::close(fd);
  return 0;
}

// Creates path afresh (never through a link, never over a file that appeared meanwhile), writes bytes and
// fsyncs. On failure removes the file.
bool writeFileSynced(const fs::path& path, std::string_view bytes, std::string& failure) {
  if (!clearStale(path, failure)) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    failure = errno == EEXIST ? path.string() + " appeared while the game wrote it, refused" : errnoText("create", errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      failure = errnoText("write", errno);
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    failure = errnoText("fsync", errno);
    ::close(fd);
    ::unlink(path.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    failure = errnoText("close", errno);
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

bool fsyncDirectory(const fs::path& dir, std::string& failure) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    failure = errnoText("open directory", errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  if (!ok) failure = errnoText("fsync directory", errno);
  ::close(fd);
  return ok;
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm {};
  ::gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

FileMedium::FileMedium(fs::path dir) : dir_(std::move(dir)) {}

FileMedium::~FileMedium() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

RecordMedium::Loaded FileMedium::load(const std::string& name) {
  Loaded out;
  const fs::path files[] = {dir_ / (name + ".json"), dir_ / (name + ".json.bak")};
  for (const fs::path& file : files) {
    Copy copy{{}, file.string()};
    int err = readRecordFile(file, copy.bytes);
    if (err == 0) {
      if (&file == &files[0]) out.status = Loaded::Status::Ok;
      out.copies.push_back(std::move(copy));
    } else if (err != ENOENT && err != ENOTDIR) {
      // Not knowing what a copy holds is not knowing it is damaged: it must stay as it is.
      out.status = Loaded::Status::Unreadable;
      out.copies.clear();
      out.problem = whyRefused(file, err);
      return out;
    }
  }
  return out;
}

std::string FileMedium::setAside(const std::string& name, const Copy& damaged, const std::string& problem) {
  (void)name;
  (void)problem;
  const std::string base = damaged.where + ".damaged-" + utcStamp();
  for (int n = 1; n < 1000; ++n) {
    fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) continue;
#ifdef RENAME_NOREPLACE
    int moved = ::renameat2(AT_FDCWD, damaged.where.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
#else
    int moved = -1;  // a C library without renameat2 (the browser's, which keeps no record files)
    errno = EINVAL;
#endif
    if (moved != 0 && errno == EINVAL) moved = ::rename(damaged.where.c_str(), target.c_str());  // no such flag here
    if (moved == 0) return target.string();
    if (errno == EEXIST) continue;  // appeared meanwhile: never replaced
    if (errno != ENOENT) return "";
    // Gone meanwhile: what was read of it is all there is left to keep.
    std::string failure;
    return writeFileSynced(target, damaged.bytes, failure) && fsyncDirectory(dir_, failure) ? target.string() : "";
  }
  return "";
}

bool FileMedium::mayWrite(const std::string& name, std::string& why) {
  takeLock(name);
  if (lockedOut_.empty()) return true;
  why = lockedOut_;
  return false;
}

void FileMedium::takeLock(const std::string& name) {
  if (lockFd_ >= 0 || !lockedOut_.empty()) return;
  std::error_code ec;
  if (!fs::is_directory(dir_, ec)) return;  // nothing saved here yet: the first commit takes the lock
  const fs::path lock = dir_ / (name + ".lock");
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    // Unopenable (say, another user's) it guards nothing and the game saves on; a link is not ours to use.
    if (errno == ELOOP) lockedOut_ = whyRefused(lock, ELOOP) + "; this copy plays on without saving";
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    return;
  }
  int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) {
    lockedOut_ = "another copy of the game is using " + dir_.string() +
                 "; this one plays on without saving, so neither spoils the other's progress";
  }
}

bool FileMedium::prepareDirectory(std::string& failure) {
  if (dirReady_) return true;
  std::error_code ec;
  // Every directory that gets a new entry must be synced, or a crash can lose the new path.
  std::vector<fs::path> newEntryIn;
  for (fs::path p = fs::absolute(dir_, ec); !ec && p.has_relative_path() && !fs::exists(p, ec); p = p.parent_path()) {
    newEntryIn.push_back(p.parent_path());
  }
  fs::create_directories(dir_, ec);
  if (ec) {
    failure = "create directory: " + ec.message();
    return false;
  }
  if (!fs::is_directory(dir_, ec)) {
    failure = "not a directory";
    return false;
  }
  for (auto it = newEntryIn.rbegin(); it != newEntryIn.rend(); ++it) {
    if (!fsyncDirectory(*it, failure)) return false;
  }
  dirReady_ = true;
  return true;
}

const FileMedium::CommitPaths& FileMedium::commitPaths(const std::string& name) {
  if (paths_.name != name || paths_.main.empty())
    paths_ = {name, dir_ / (name + ".json"), dir_ / (name + ".json.tmp"), dir_ / (name + ".json.bak"),
              dir_ / (name + ".json.bak.tmp")};
  return paths_;
}

bool FileMedium::commit(const std::string& name, std::string_view bytes, std::string& failure) {
  if (!prepareDirectory(failure)) return false;
  takeLock(name);
  if (!lockedOut_.empty()) {
    failure = lockedOut_;
    return false;
  }
  const CommitPaths& paths = commitPaths(name);
  const fs::path& main = paths.main;
  const fs::path& tmp = paths.tmp;
  const fs::path& bak = paths.bak;
  const fs::path& bakTmp = paths.bakTmp;

  bool ok = [&] {
    if (!writeFileSynced(tmp, bytes, failure)) return false;

    // The file being replaced becomes the backup. A hard link keeps the main file in place
    // throughout; where links are not supported, a synced copy does the same job.
    if (!clearStale(bakTmp, failure)) {
      ::unlink(tmp.c_str());
      return false;
    }
    if (::link(main.c_str(), bakTmp.c_str()) != 0) {
      int err = errno;
      if (err != ENOENT) {
        std::string old;
        if (readRecordFile(main, old) != 0 || old.size() > kMaxRecordBytes) {
          failure = errnoText("keep backup", err);
          ::unlink(tmp.c_str());
          return false;
        }
        if (!writeFileSynced(bakTmp, old, failure)) {
          ::unlink(tmp.c_str());
          return false;
        }
      }
    }
    struct stat st {};
    if (::lstat(bakTmp.c_str(), &st) == 0 && ::rename(bakTmp.c_str(), bak.c_str()) != 0) {
      failure = errnoText("keep backup", errno);
      ::unlink(bakTmp.c_str());
      ::unlink(tmp.c_str());
      return false;
    }
    if (::rename(tmp.c_str(), main.c_str()) != 0) {
      failure = errnoText("rename", errno);
      ::unlink(tmp.c_str());
      return false;
    }
    return fsyncDirectory(dir_, failure);
  }();
  if (!ok) dirReady_ = false;  // the directory may have gone: make sure of it again next time
  return ok;
}

}  // namespace st
