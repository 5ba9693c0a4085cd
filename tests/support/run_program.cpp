/*
 * Creates throwaway directories and runs programs as child processes joined to the test by three
 * pipes. runProgram forks; the child rearranges its descriptors, signals and limits, changes
 * directory and ends in execProgram, while the parent polls the pipes until both outputs reach end
 * of file and then reaps the child. Setup failures in the parent throw; in the child they surface
 * as exit status 126 or 127. SIGPIPE stays ignored in the test process after the first run.
 */
#include "tests/support/run_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zdx::testing {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/zdx-test-XXXXXX";
  // mkdtemp replaces the six X's in place, so pattern holds the real directory name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may leave read-only entries behind; make them removable first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    // Removing an entry needs write and search permission on its directory. The error_code
    // overloads keep failures here from throwing out of the destructor.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + file(name));
}

std::string TempDir::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + file(name));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TempDir::exists(std::string_view name) const {
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return ::lstat(file(name).c_str(), &st) == 0;
}

std::vector<std::string> TempDir::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order; sorting lets two listings be compared directly.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// Does one read per call, so the caller polls again for more. End of file or a real error clears
// open; an interrupted read leaves it set.
void drainInto(int fd, std::string& out, bool& open) {
  char buffer[65536];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) {
    out.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || errno != EINTR) {
    open = false;
  }
}

// In the child: each first descriptor becomes its second, open across exec.
// All are first moved out of the way, so that no second overwrites a first
// still to be passed.
void passDescriptors(const std::vector<std::pair<int, int>>& fds) {
  // With {3, 4} and {4, 5}, a direct dup2(3, 4) would destroy descriptor 4 before it reached 5.
  // Targets must stay below 100, or they could hit a moved copy. The copies close on exec, while
  // dup2 leaves its targets open.
  constexpr int kOutOfTheWay = 100;
  std::vector<int> moved;
  for (const auto& [from, to] : fds)
    moved.push_back(::fcntl(from, F_DUPFD_CLOEXEC, kOutOfTheWay));
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (moved[i] < 0 || ::dup2(moved[i], fds[i].second) < 0)
      ::_exit(126);
  }
}

}  // namespace

ProgramResult runProgram(const std::string& program, const std::string& directory,
                         const RunOptions& options) {
  int in[2], out[2], err[2];
  // Close-on-exec keeps the program from inheriting the raw pipe ends; holding in[1] itself, it
  // would never see end of input.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid = ::fork();
  if (pid < 0)
    throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (options.closedInput) {
      ::close(0);
    } else {
      ::dup2(in[0], 0);
    }
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // The program starts as from an interactive shell, whatever the test
    // runner ignores or blocks (a background job ignores SIGINT and SIGQUIT).
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP})
      ::signal(signal, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Limits are set after the fork, so they bind the child and not the test. Zero is a real
    // limit; only negative values mean none.
    if (options.fileSizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                         static_cast<rlim_t>(options.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.addressSpaceLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(options.addressSpaceLimit),
                         static_cast<rlim_t>(options.addressSpaceLimit)};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    passDescriptors(options.passedFds);
    if (::chdir(directory.c_str()) != 0)
      ::_exit(126);
    // A relative program path is resolved from directory, since chdir has already happened.
    execProgram(program, options.args);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (options.whileRunning)
    options.whileRunning(pid);

  // Feed the input while collecting output, so neither side can block the other.
  ::signal(SIGPIPE, SIG_IGN);
  ProgramResult result;
  std::string_view pending = options.input;
  bool outOpen = true, errOpen = true;
  int inFd = in[1];
  if (pending.empty()) {
    ::close(inFd);
    inFd = -1;
  }
  while (outOpen || errOpen) {
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    if (::poll(fds, inFd >= 0 ? 3 : 2, -1) < 0 && errno != EINTR)
      break;
    // Any event counts, not just POLLIN: a hangup must also lead to a read, which returns 0 and
    // ends the stream.
    if (fds[0].revents)
      drainInto(out[0], result.output, outOpen);
    if (fds[1].revents)
      drainInto(err[0], result.errors, errOpen);
    if (inFd >= 0 && fds[2].revents) {
      const ssize_t n = ::write(inFd, pending.data(), pending.size());
      if (n > 0)
        pending.remove_prefix(static_cast<std::size_t>(n));
      // A program that stopped reading gives EPIPE here; the rest of the input is dropped and the
      // pipe closed below.
      if (n < 0 && errno != EINTR && errno != EAGAIN)
        pending = {};
      if (pending.empty()) {
        ::close(inFd);
        inFd = -1;
      }
    }
    if (!outOpen)
      fds[0].fd = -1;
  }
  // The program may close both outputs with input left unsent. Closing the pipe before waitpid
  // gives it end of input instead of leaving it waiting.
  if (inFd >= 0)
    ::close(inFd);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A program killed by SIGKILL (9) yields 137, as a shell reports it.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

void execProgram(const std::string& program, const std::vector<std::string>& args) {
  // The pointers borrow from program and args. execv takes non-const pointers but leaves the
  // strings unchanged, and needs the closing null.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

std::string zdxmakePath() {
  return ZDXMAKE_PATH;
}
std::string zdxseekPath() {
  return ZDXSEEK_PATH;
}

}  // namespace zdx::testing
