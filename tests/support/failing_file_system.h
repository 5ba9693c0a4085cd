// The real file system with faults on command: a call named by a Fault
// fails with its errno instead of being made, as a full disk, a failing
// device or a refused permission would make it fail. Everything else goes to
// the system, in the test's own directory. Every call is logged, so that a
// test can check their order.
#pragma once

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/file_system.h"

namespace zdx::testing {

enum class FileCall {
  kOpen,
  kRead,
  kWrite,
  kFsync,
  kClose,
  kFstat,
  kLstat,
  kStat,
  kAccess,
  kFchmod,
  kLink,
  kRename,
  kRealPath,
};

struct Fault {
  FileCall call;
  int error;
  // Only calls on this path, or on a descriptor opened under it; "" for any.
  std::string_view path;
  // Calls that match and still succeed before the first that fails.
  int passing = 0;
};

// A call as the log holds it: its path, or for a descriptor the path it was
// opened under ("" when not opened here).
struct LoggedCall {
  FileCall call;
  std::string path;
};

class FailingFileSystem : public PosixFileSystem {
 public:
  explicit FailingFileSystem(std::vector<Fault> faults = {}) : faults_(std::move(faults)) {}

  // Calls that failed by a fault.
  int failed() const { return failed_; }

  // Every call made, failed or not, in order.
  const std::vector<LoggedCall>& calls() const { return calls_; }

  int openat(int dirFd, const char* path, int flags, mode_t mode) override {
    if (fails(FileCall::kOpen, path))
      return -1;
    const int fd = PosixFileSystem::openat(dirFd, path, flags, mode);
    if (fd >= 0)
      opened_[fd] = path;
    return fd;
  }
  ssize_t read(int fd, void* buffer, std::size_t size) override {
    return fails(FileCall::kRead, fd) ? -1 : PosixFileSystem::read(fd, buffer, size);
  }
  ssize_t write(int fd, const void* bytes, std::size_t size) override {
    return fails(FileCall::kWrite, fd) ? -1 : PosixFileSystem::write(fd, bytes, size);
  }
  int fsync(int fd) override {
    return fails(FileCall::kFsync, fd) ? -1 : PosixFileSystem::fsync(fd);
  }
  int close(int fd) override {
    const bool fault = fails(FileCall::kClose, fd);
    opened_.erase(fd);
    // A close that fails has closed the descriptor all the same, as Linux does.
    const int result = PosixFileSystem::close(fd);
    if (fault)
      errno = lastError_;
    return fault ? -1 : result;
  }
  int fstat(int fd, struct stat* st) override {
    return fails(FileCall::kFstat, fd) ? -1 : PosixFileSystem::fstat(fd, st);
  }
  int lstat(const char* path, struct stat* st) override {
    return fails(FileCall::kLstat, path) ? -1 : PosixFileSystem::lstat(path, st);
  }
  int stat(const char* path, struct stat* st) override {
    return fails(FileCall::kStat, path) ? -1 : PosixFileSystem::stat(path, st);
  }
  int access(const char* path, int mode) override {
    return fails(FileCall::kAccess, path) ? -1 : PosixFileSystem::access(path, mode);
  }
  int fchmod(int fd, mode_t mode) override {
    return fails(FileCall::kFchmod, fd) ? -1 : PosixFileSystem::fchmod(fd, mode);
  }
  int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) override {
    return fails(FileCall::kLink, to) ? -1
                                      : PosixFileSystem::linkat(fromDir, from, toDir, to, flags);
  }
  int renameat(int fromDir, const char* from, int toDir, const char* to) override {
    return fails(FileCall::kRename, to) ? -1 : PosixFileSystem::renameat(fromDir, from, toDir, to);
  }
  std::optional<std::string> realPath(const char* path) override {
    if (fails(FileCall::kRealPath, path))
      return std::nullopt;
    return PosixFileSystem::realPath(path);
  }

 private:
  bool fails(FileCall call, int fd) {
    const auto found = opened_.find(fd);
    return fails(call, found == opened_.end() ? std::string() : found->second);
  }
  bool fails(FileCall call, const std::string& path) {
    calls_.push_back({call, path});
    for (Fault& fault : faults_) {
      if (fault.call != call || (!fault.path.empty() && fault.path != path))
        continue;
      if (fault.passing > 0) {
        --fault.passing;
        continue;
      }
      ++failed_;
      lastError_ = fault.error;
      errno = fault.error;
      return true;
    }
    return false;
  }

  std::vector<Fault> faults_;
  std::vector<LoggedCall> calls_;
  std::map<int, std::string> opened_;
  int failed_ = 0;
  int lastError_ = 0;
};

}  // namespace zdx::testing
