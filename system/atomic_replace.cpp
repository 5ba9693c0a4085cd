#include "system/atomic_replace.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

#include "system/byte_sink.h"
#include "system/failure.h"
#include "system/signal_cleanup.h"

namespace zdx {

namespace {

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The call just made failed: errno says why.
[[noreturn]] void writeFailure(const std::string& name) {
  throw fileFailure(FailureKind::kWrite, name, errno);
}

[[noreturn]] void writeFailure(const std::string& name, int error) {
  throw fileFailure(FailureKind::kWrite, name, error);
}

// An open file descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(FileSystem& files, int fd = -1) : files_(files), fd_(fd) {}
  ~Descriptor() { close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  void reset(int fd) {
    close();
    fd_ = fd;
  }
  // False when closing reports an error (a write that failed late).
  bool close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || files_.close(fd) == 0;
  }

 private:
  FileSystem& files_;
  int fd_;
};

// Where the new bytes go: the file itself, at the end of any symbolic links.
struct Target {
  std::string directory = ".";
  std::string base;  // its name in directory
  std::string path;  // directory and base, for the checks by name
  std::optional<struct stat> existing;
};

// The directory and the name in it of a path that is not a link.
void splitPath(Target& target) {
  const std::size_t slash = target.path.rfind('/');
  if (slash == std::string::npos)
    return;
  target.directory = slash == 0 ? "/" : target.path.substr(0, slash);
  target.base = target.path.substr(slash + 1);
}

Target findTarget(FileSystem& files, const std::string& name) {
  // As for any file: "" names none, and a name that ends in a slash no file.
  if (name.empty())
    writeFailure(name, ENOENT);
  if (name.back() == '/')
    writeFailure(name, EISDIR);
  Target target;
  target.base = name;
  target.path = name;
  splitPath(target);
  struct stat st;
  if (files.lstat(name.c_str(), &st) != 0) {
    if (errno != ENOENT)
      writeFailure(name);
    return target;
  }
  if (S_ISLNK(st.st_mode)) {
    std::optional<std::string> resolved = files.realPath(name.c_str());
    if (!resolved) {
      // A file that a link names but that does not exist is never created:
      // a link planted in a shared directory must not make us write elsewhere.
      if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
        throw Failure(FailureKind::kDanglingLink, name);
      writeFailure(name);
    }
    target.path = std::move(*resolved);
    splitPath(target);
    if (files.stat(target.path.c_str(), &st) != 0)
      throw Failure(FailureKind::kDanglingLink, name);
  }
  target.existing = st;
  return target;
}

// ".NAME.XXXXXX" with six random letters and digits, as mkstemp makes them,
// never longer than a name may be.
std::string temporaryName(std::string_view base) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::size_t kRandom = 6;
  std::array<unsigned char, kRandom> random{};
  if (::getrandom(random.data(), random.size(), GRND_NONBLOCK) !=
      static_cast<ssize_t>(random.size())) {
    // No entropy yet: the names need only differ, as O_EXCL and linkat
    // never take one that exists.
    const auto now = static_cast<std::uint64_t>(::time(nullptr)) ^
                     (static_cast<std::uint64_t>(::getpid()) << 20) ^
                     reinterpret_cast<std::uintptr_t>(&random);
    for (std::size_t i = 0; i < kRandom; ++i)
      random[i] = static_cast<unsigned char>(now >> (8 * i));
  }
  std::string name = ".";
  name += base.substr(0, SignalCleanup::kMaxName - 2 - kRandom);
  name += '.';
  for (unsigned char r : random)
    name += kLetters[r % kLetters.size()];
  return name;
}

// Tries enough names that only a directory full of them runs out.
constexpr int kNameAttempts = 100;

// One replacement, from the new file's creation to its rename over the
// target. Whatever ends it early, the temporary file goes with it.
class Replacement {
 public:
  Replacement(FileSystem& files, const std::string& name, const Target& target,
              std::string_view contents, ReplaceHooks& hooks)
      : files_(files),
        name_(name),
        target_(target),
        contents_(contents),
        hooks_(hooks),
        directory_(files) {
    mode_ = newFileMode();
    if (target_.existing)
      mode_ = target_.existing->st_mode & 07777;
    directory_.reset(
        files_.openat(AT_FDCWD, target_.directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (directory_.get() < 0)
      writeFailure(name_);
  }
  ~Replacement() { removeTemporary(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  void run() {
    if (!hooks_.unnamedTemporaryFiles() || !writeUnnamed())
      writeNamed();
    renameOverTarget();
    // Make the rename itself durable; the data is already safe if this fails.
    const Descriptor directory(
        files_, files_.openat(directory_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (directory.get() >= 0)
      files_.fsync(directory.get());
  }

 private:
  // The O_TMPFILE path. False, with nothing left, where the file system
  // has no O_TMPFILE or the file cannot be linked (no /proc, no privilege):
  // the other path is then taken.
  bool writeUnnamed() {
    Descriptor file(files_, files_.openat(directory_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC,
                                          S_IRUSR | S_IWUSR));
    if (file.get() < 0) {
      if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return false;
      creationFailure(errno);
    }
    hooks_.reached(ReplaceStep::kCreated);
    fill(file.get());
    if (!link(file.get()))
      return false;
    if (!file.close())
      writeFailure(name_);
    hooks_.reached(ReplaceStep::kLinked);
    return true;
  }

  // Gives the unnamed file a temporary name, held for removal by a signal.
  bool link(int fd) {
    std::array<char, 32> procPath{};
    std::snprintf(procPath.data(), procPath.size(), "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      std::string candidate = temporaryName(target_.base);
      const SignalCleanup::Blocked blocked;
      int linked = files_.linkat(AT_FDCWD, procPath.data(), directory_.get(), candidate.c_str(),
                                 AT_SYMLINK_FOLLOW);
      if (linked != 0 && errno != EEXIST)  // no /proc: the privileged way
        linked = files_.linkat(fd, "", directory_.get(), candidate.c_str(), AT_EMPTY_PATH);
      if (linked == 0) {
        temporary_ = std::move(candidate);
        cleanup_.hold(directory_.get(), temporary_);
        return true;
      }
      if (errno != EEXIST)
        return false;
    }
    return false;
  }

  // The path without O_TMPFILE: a new temporary name, created exclusively.
  void writeNamed() {
    Descriptor file(files_);
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && file.get() < 0 && error == EEXIST; ++attempt) {
      std::string candidate = temporaryName(target_.base);
      const SignalCleanup::Blocked blocked;
      const int fd =
          files_.openat(directory_.get(), candidate.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
      error = errno;
      if (fd >= 0) {
        file.reset(fd);
        temporary_ = std::move(candidate);
        cleanup_.hold(directory_.get(), temporary_);
      }
    }
    if (file.get() < 0)
      creationFailure(error);
    hooks_.reached(ReplaceStep::kCreated);
    fill(file.get());
    if (!file.close())
      writeFailure(name_);
  }

  // The new file could not be created: a directory that may not be written
  // is named as the cause, as the target itself may well be writable.
  [[noreturn]] void creationFailure(int error) {
    if (error == EACCES && files_.access(target_.directory.c_str(), W_OK) != 0)
      throw Failure(FailureKind::kWrite,
                    name_ + ": the directory " + target_.directory + " is not writable");
    writeFailure(name_, error);
  }

  // The target's owner (where this process may give it) and mode, then the
  // bytes, synced.
  void fill(int fd) {
    if (target_.existing) {
      const struct stat& old = *target_.existing;
      // Root may give any owner; a member of the old file's group may give
      // that group.
      const bool another = old.st_uid != ::geteuid() || old.st_gid != ::getegid();
      if (another && files_.fchown(fd, old.st_uid, old.st_gid) != 0 &&
          files_.fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither is ours to give: the new file is ours, as any new file is.
      }
    }
    // After the owner: a change of owner clears the set-user-ID bits.
    if (files_.fchmod(fd, mode_) != 0 || !writeAll(files_, fd, contents_) || files_.fsync(fd) != 0)
      writeFailure(name_);
  }

  void renameOverTarget() {
    const SignalCleanup::Blocked blocked;
    if (files_.renameat(directory_.get(), temporary_.c_str(), directory_.get(),
                        target_.base.c_str()) != 0)
      writeFailure(name_);
    cleanup_.release();
    temporary_.clear();
  }

  void removeTemporary() {
    if (temporary_.empty())
      return;
    const SignalCleanup::Blocked blocked;
    files_.unlinkat(directory_.get(), temporary_.c_str(), 0);
    cleanup_.release();
    temporary_.clear();
  }

  FileSystem& files_;
  const std::string& name_;
  const Target& target_;
  std::string_view contents_;
  ReplaceHooks& hooks_;
  mode_t mode_;
  Descriptor directory_;
  SignalCleanup cleanup_;
  std::string temporary_;  // the temporary name while it exists, else empty
};

}  // namespace

void replaceFileAtomically(FileSystem& files, const std::string& name, std::string_view contents,
                           ReplaceHooks& hooks) {
  const Target target = findTarget(files, name);
  if (target.existing) {
    const struct stat& st = *target.existing;
    if (!S_ISREG(st.st_mode))
      writeFailure(name, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // No write bit refuses even root, whom access() would let write.
    if ((st.st_mode & 0222) == 0)
      writeFailure(name, EACCES);
    if (files.access(target.path.c_str(), W_OK) != 0)
      writeFailure(name);
  }
  Replacement(files, name, target, contents, hooks).run();
}

}  // namespace zdx
