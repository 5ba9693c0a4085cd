/*
 * Opens a path into a descriptor, refuses directories before any read, and fills buffers through
 * readWithWait until the descriptor is closed.
 */
#include "system/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "system/failure.h"
#include "system/ready_wait.h"

namespace zdx {

InputFile::InputFile(FileSystem& files, const std::string& path)
    : files_(files),
      path_(path),
      fd_(files.openat(AT_FDCWD, path.c_str(), O_RDONLY | O_CLOEXEC, 0)) {
  if (fd_ < 0)
    throw fileFailure(FailureKind::kOpen, path_, errno);
  struct stat st;
  const int error = files_.fstat(fd_, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (error != 0) {
    // Closed here because the destructor does not run when a constructor throws; error was saved
    // first, since closing may change errno.
    files_.close(fd_);
    fd_ = -1;
    throw fileFailure(FailureKind::kOpen, path_, error);
  }
}

InputFile::~InputFile() {
  if (fd_ >= 0)
    files_.close(fd_);
}

std::size_t InputFile::read(char* buffer, std::size_t size) {
  return readWithWait(files_, fd_, buffer, size, path_);
}

void InputFile::close() {
  const int fd = fd_;
  // Cleared before closing, so that the destructor does not close the same number again, even when
  // this close fails.
  fd_ = -1;
  if (fd >= 0 && files_.close(fd) != 0)
    throw fileFailure(FailureKind::kRead, path_, errno);
}

}  // namespace zdx
