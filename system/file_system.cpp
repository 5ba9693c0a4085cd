/*
 * Hands each call straight to the system and keeps no state, so results and errno reach the caller
 * unchanged, with no retry after EINTR. The two calls that yield names copy them out of C storage
 * into strings the caller owns.
 */
#include "system/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace zdx {

// The leading :: is needed: a bare openat would find this member and call itself without end. mode
// matters only when flags can create a file.
int PosixFileSystem::openat(int dirFd, const char* path, int flags, mode_t mode) {
  return ::openat(dirFd, path, flags, mode);
}

ssize_t PosixFileSystem::read(int fd, void* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}

// May write fewer bytes than size; the caller must go on from the count returned.
ssize_t PosixFileSystem::write(int fd, const void* bytes, std::size_t size) {
  return ::write(fd, bytes, size);
}

int PosixFileSystem::fsync(int fd) {
  return ::fsync(fd);
}

int PosixFileSystem::close(int fd) {
  return ::close(fd);
}

int PosixFileSystem::fstat(int fd, struct stat* st) {
  return ::fstat(fd, st);
}

int PosixFileSystem::lstat(const char* path, struct stat* st) {
  return ::lstat(path, st);
}

int PosixFileSystem::stat(const char* path, struct stat* st) {
  return ::stat(path, st);
}

int PosixFileSystem::access(const char* path, int mode) {
  return ::access(path, mode);
}

int PosixFileSystem::fchmod(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

int PosixFileSystem::fchown(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group);
}

int PosixFileSystem::linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  return ::linkat(fromDir, from, toDir, to, flags);
}

int PosixFileSystem::renameat(int fromDir, const char* from, int toDir, const char* to) {
  return ::renameat(fromDir, from, toDir, to);
}

int PosixFileSystem::unlinkat(int dirFd, const char* path, int flags) {
  return ::unlinkat(dirFd, path, flags);
}

std::optional<std::string> PosixFileSystem::realPath(const char* path) {
  // Given nullptr, realpath allocates the result with malloc, so free must release it, even if
  // making the string throws.
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path, nullptr), &std::free);
  if (resolved == nullptr)
    return std::nullopt;
  return std::string(resolved.get());
}

std::optional<std::vector<std::string>> PosixFileSystem::directoryNames(const char* directory) {
  DIR* dir = ::opendir(directory);
  if (dir == nullptr)
    return std::nullopt;
  std::vector<std::string> names;
  // Each name is copied at once, as the next readdir may overwrite the entry. The order is the
  // directory's own, unsorted.
  while (const dirent* entry = ::readdir(dir))
    names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

}  // namespace zdx
