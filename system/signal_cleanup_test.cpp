#include "system/signal_cleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace zdx {
namespace {

namespace fs = std::filesystem;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

class SignalCleanupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zdx-signals-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string file(const char* name) const { return (dir_ / name).string(); }
  void create(const char* name) const { std::ofstream(file(name)) << "bytes"; }

  // Runs body in a child process, which it must end; gives its exit status,
  // or 128 + the signal that ended it. No core file is written.
  static int inChild(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      // As from an interactive shell, whatever the test runner ignores.
      for (int signal : kEndingSignals)
        ::signal(signal, SIG_DFL);
      body();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  fs::path dir_;
};

TEST_F(SignalCleanupTest, EachEndingSignalRemovesTheFileHeldAndEndsTheProgram) {
  for (int signal : kEndingSignals) {
    create("held");
    create("other");
    const int status = inChild([&] {
      SignalCleanup cleanup;
      const int dirFd = ::open(dir_.c_str(), O_PATH | O_DIRECTORY);
      {
        const SignalCleanup::Blocked blocked;
        cleanup.hold(dirFd, "held");
      }
      ::raise(signal);
      ::_exit(1);  // not reached
    });
    EXPECT_EQ(status, 128 + signal);
    EXPECT_FALSE(fs::exists(file("held"))) << signal;
    EXPECT_TRUE(fs::exists(file("other"))) << signal;
  }
}

// A signal that comes while a file is made, before it is held, waits for the
// unblocking, and then finds the file held.
TEST_F(SignalCleanupTest, ASignalWhileBlockedWaitsForItsEnd) {
  const int status = inChild([&] {
    SignalCleanup cleanup;
    const int dirFd = ::open(dir_.c_str(), O_PATH | O_DIRECTORY);
    {
      const SignalCleanup::Blocked blocked;
      ::close(::openat(dirFd, "held", O_WRONLY | O_CREAT, 0600));
      ::raise(SIGTERM);
      ::close(::openat(dirFd, "still here", O_WRONLY | O_CREAT, 0600));
      cleanup.hold(dirFd, "held");
    }
    ::_exit(1);  // not reached
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_FALSE(fs::exists(file("held")));
  EXPECT_TRUE(fs::exists(file("still here")));
}

TEST_F(SignalCleanupTest, AFileReleasedStays) {
  create("held");
  const int status = inChild([&] {
    SignalCleanup cleanup;
    const int dirFd = ::open(dir_.c_str(), O_PATH | O_DIRECTORY);
    {
      const SignalCleanup::Blocked blocked;
      cleanup.hold(dirFd, "held");
      cleanup.release();
    }
    ::raise(SIGTERM);
    ::_exit(1);  // not reached
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_TRUE(fs::exists(file("held")));
}

// Ignored signals (as under nohup) stay ignored; every action comes back as
// it was when the cleanup goes.
TEST_F(SignalCleanupTest, IgnoredSignalsStayIgnoredAndActionsComeBack) {
  const auto handlerOf = [](int signal) {
    struct sigaction action = {};
    ::sigaction(signal, nullptr, &action);
    return action.sa_handler;
  };
  // SIGHUP ignored, the others at their default, as under nohup.
  struct sigaction before[std::size(kEndingSignals)] = {};
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    struct sigaction action = {};
    action.sa_handler = kEndingSignals[i] == SIGHUP ? SIG_IGN : SIG_DFL;
    ASSERT_EQ(::sigaction(kEndingSignals[i], &action, &before[i]), 0);
  }
  {
    const SignalCleanup cleanup;
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    for (int signal : {SIGINT, SIGTERM, SIGQUIT}) {
      EXPECT_NE(handlerOf(signal), SIG_IGN) << signal;
      EXPECT_NE(handlerOf(signal), SIG_DFL) << signal;
    }
  }
  EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
  for (int signal : {SIGINT, SIGTERM, SIGQUIT})
    EXPECT_EQ(handlerOf(signal), SIG_DFL) << signal;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &before[i], nullptr);
}

}  // namespace
}  // namespace zdx
