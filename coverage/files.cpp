/*
 * Finds, reads and replaces files through direct POSIX calls, turning errors into Failure
 * exceptions. InputFile owns one descriptor from construction until close() or destruction.
 * replaceFileAtomically writes a temporary file through writeAll and renames it over the target,
 * so a reader sees either the old contents or the new.
 */
#include "coverage/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "coverage/failure.h"

namespace zdx {

namespace {

char toLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return toLowerAscii(x) == toLowerAscii(y);
         });
}

bool exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link whose target is missing still counts as present.
  return ::lstat(path.c_str(), &st) == 0;
}

mode_t newFileMode() {
  // The mask can be read only by setting it, so the second call puts it back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

[[noreturn]] void writeFailure(const std::string& name, const char* what) {
  throw Failure(FailureKind::kWrite, name + ": " + what);
}

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    // A write of 0 bytes counts as failure too, or the loop could spin without progress.
    if (n <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string findFileIgnoringCase(std::string_view name) {
  std::string exact(name);
  if (exists(exact))
    return exact;
  DIR* dir = ::opendir(".");
  if (dir == nullptr)
    return exact;
  std::vector<std::string> variants;
  while (const dirent* entry = ::readdir(dir)) {
    if (equalIgnoringCase(entry->d_name, name))
      variants.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  if (variants.empty())
    return exact;
  // Taking the smallest name makes the choice independent of directory order: of DATA.TXT and
  // data.txt, DATA.TXT wins.
  return *std::min_element(variants.begin(), variants.end());
}

InputFile::InputFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0)
    throw Failure(FailureKind::kOpen, path);
  struct stat st;
  // Opening a directory read-only succeeds, so it has to be refused here. The descriptor is closed
  // by hand because a constructor that throws gets no destructor call.
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw Failure(FailureKind::kOpen, path);
  }
}

InputFile::~InputFile() {
  if (fd_ >= 0)
    ::close(fd_);
}

std::size_t InputFile::read(char* buffer, std::size_t size) {
  std::size_t done = 0;
  // Short reads are continued, so a result below size means the end of the file.
  while (done < size) {
    const ssize_t n = ::read(fd_, buffer + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw Failure(FailureKind::kRead);
    if (n == 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void InputFile::close() {
  const int fd = fd_;
  // Cleared before closing, so neither a second call nor the destructor closes the same number
  // again, even when this close fails.
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0)
    throw Failure(FailureKind::kRead);
}

void replaceFileAtomically(const std::string& name, std::string_view contents) {
  mode_t mode = newFileMode();
  struct stat st;
  if (::stat(name.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode))
      writeFailure(name, "not a regular file");
    // The mode bits are tested as well because access can grant root a file that has no write
    // bits.
    if ((st.st_mode & 0222) == 0 || ::access(name.c_str(), W_OK) != 0) {
      writeFailure(name, "write-protected");
    }
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    writeFailure(name, "cannot inspect");
  }

  // The dot goes before the whole name, so name must be a plain file name in the working
  // directory. Staying in that directory also keeps the rename within one file system.
  std::string temp = "." + name + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0)
    writeFailure(name, "cannot create a temporary file");
  // mkostemp creates the file with owner-only access, hence the fchmod. The fsync must precede the
  // rename, or a crash could leave the name on incomplete data.
  const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, contents) && ::fsync(fd) == 0;
  // Kept apart from the chain above so that the descriptor is closed even when writing failed.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), name.c_str()) != 0) {
    ::unlink(temp.c_str());
    writeFailure(name, "cannot write");
  }
  // Make the rename itself durable; the data is already safe if this fails.
  const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace zdx
