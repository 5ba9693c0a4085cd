// The file system seam: the few calls through which the programs open, read,
// write, sync, link, rename and remove files. Each behaves as the POSIX call
// of its name: -1 (or nullopt) with errno set on failure. The programs use
// PosixFileSystem; tests put a fake in its place that fails on command.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zdx {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int openat(int dirFd, const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t read(int fd, void* buffer, std::size_t size) = 0;
  virtual ssize_t write(int fd, const void* bytes, std::size_t size) = 0;
  virtual int fsync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int fstat(int fd, struct stat* st) = 0;
  virtual int lstat(const char* path, struct stat* st) = 0;
  virtual int stat(const char* path, struct stat* st) = 0;
  virtual int access(const char* path, int mode) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) = 0;
  virtual int renameat(int fromDir, const char* from, int toDir, const char* to) = 0;
  virtual int unlinkat(int dirFd, const char* path, int flags) = 0;
  // The path with every symbolic link resolved, as realpath(3).
  virtual std::optional<std::string> realPath(const char* path) = 0;
  // The names in directory, "." and ".." among them; nullopt when it cannot be read.
  virtual std::optional<std::vector<std::string>> directoryNames(const char* directory) = 0;
};

// The system's own calls; holds nothing.
class PosixFileSystem : public FileSystem {
 public:
  int openat(int dirFd, const char* path, int flags, mode_t mode) override;
  ssize_t read(int fd, void* buffer, std::size_t size) override;
  ssize_t write(int fd, const void* bytes, std::size_t size) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int fstat(int fd, struct stat* st) override;
  int lstat(const char* path, struct stat* st) override;
  int stat(const char* path, struct stat* st) override;
  int access(const char* path, int mode) override;
  int fchmod(int fd, mode_t mode) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) override;
  int renameat(int fromDir, const char* from, int toDir, const char* to) override;
  int unlinkat(int dirFd, const char* path, int flags) override;
  std::optional<std::string> realPath(const char* path) override;
  std::optional<std::vector<std::string>> directoryNames(const char* directory) override;
};

}  // namespace zdx
