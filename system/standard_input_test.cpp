#include "system/standard_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "system/file_system.h"

namespace zdx {
namespace {

// A pipe in the place of standard input for the test's time.
class PipedStandardInput {
 public:
  PipedStandardInput() : saved_(::dup(STDIN_FILENO)) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    ::dup2(ends[0], STDIN_FILENO);
    ::close(ends[0]);
    writeEnd_ = ends[1];
  }
  ~PipedStandardInput() {
    closeWriteEnd();
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  int writeEnd() const { return writeEnd_; }
  void closeWriteEnd() {
    if (writeEnd_ >= 0)
      ::close(writeEnd_);
    writeEnd_ = -1;
  }

 private:
  int saved_;
  int writeEnd_ = -1;
};

std::string readAll(ByteSource& source) {
  std::string bytes;
  char buffer[4];
  std::size_t n;
  while ((n = source.read(buffer, sizeof buffer)) > 0)
    bytes.append(buffer, n);
  return bytes;
}

// The real file system, whose first read that finds the pipe empty puts the
// bytes in afterwards and closes it: they arrive while the reader waits.
class LateWriter : public PosixFileSystem {
 public:
  LateWriter(PipedStandardInput& piped, std::string bytes)
      : piped_(piped), bytes_(std::move(bytes)) {}

  ssize_t read(int fd, void* buffer, std::size_t size) override {
    const ssize_t n = PosixFileSystem::read(fd, buffer, size);
    if (n < 0 && errno == EAGAIN && piped_.writeEnd() >= 0) {
      EXPECT_EQ(::write(piped_.writeEnd(), bytes_.data(), bytes_.size()),
                static_cast<ssize_t>(bytes_.size()));
      piped_.closeWriteEnd();
      ++waits_;
      errno = EAGAIN;
    }
    return n;
  }
  int waits() const { return waits_; }

 private:
  PipedStandardInput& piped_;
  std::string bytes_;
  int waits_ = 0;
};

// An input left non-blocking that has nothing yet is waited on, not taken
// for its end: only the closed pipe is the end.
TEST(StandardInputTest, ANonBlockingInputIsWaitedOn) {
  PipedStandardInput piped;
  ASSERT_EQ(::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK), 0);
  LateWriter files(piped, "*NODEA\r\n");
  StandardInput input(files, "<stdin>");
  EXPECT_EQ(readAll(input), "*NODEA\r\n");
  EXPECT_EQ(files.waits(), 1);
}

}  // namespace
}  // namespace zdx
