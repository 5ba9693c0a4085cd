// Where bytes go: the sink the console and the programs write to, its two
// kinds over a file descriptor, and the one loop that writes bytes whole.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "system/file_system.h"

namespace zdx {

// Writes all of bytes to fd, retrying short writes and waiting on a
// non-blocking fd that is full; false on an error.
bool writeAll(FileSystem& files, int fd, std::string_view bytes);
// The same through the system's own calls (standard output and error).
bool writeAll(int fd, std::string_view bytes);

// Where console output goes. The console writes many short pieces, so a sink
// may give it room to copy them into (as a stream buffer does); what does not
// fit goes to the sink's overflow().
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  void write(std::string_view bytes) {
    // Strictly less: a sink that gives no room takes every write itself.
    if (bytes.size() < static_cast<std::size_t>(end_ - next_)) {
      std::memcpy(next_, bytes.data(), bytes.size());
      next_ += bytes.size();
      return;
    }
    overflow(bytes);
  }
  // The first size bytes of a block of fixed size. With room for the whole
  // block, the whole block is copied: a copy of fixed size, done without a call.
  template <std::size_t N>
  void writeBlock(const std::array<char, N>& block, std::size_t size) {
    assert(size <= N);
    if (N < static_cast<std::size_t>(end_ - next_)) {
      std::memcpy(next_, block.data(), N);
      next_ += size;
      return;
    }
    overflow(std::string_view(block.data(), size));
  }
  virtual void flush() = 0;
  // True once bytes could not be delivered (a closed pipe, a terminal gone).
  virtual bool lost() const { return false; }

 protected:
  ByteSink() = default;
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;

  // Takes bytes when they do not fit in the room left.
  virtual void overflow(std::string_view bytes) = 0;
  // The room write() copies into: from next_ to end_, not yet delivered.
  char* next_ = nullptr;
  char* end_ = nullptr;
};

// text written whole and flushed; false when the sink lost it.
bool deliver(ByteSink& out, std::string_view text);

// Buffered writes to a file descriptor (standard output in the programs): the
// bytes go out whenever the buffer is full, and at flush().
class FdSink : public ByteSink {
 public:
  static constexpr std::size_t kDefaultCapacity = 1 << 16;

  explicit FdSink(int fd, std::size_t capacity = kDefaultCapacity);
  ~FdSink() override;

  void flush() override;
  bool lost() const override { return lost_; }

 private:
  void overflow(std::string_view bytes) override;

  int fd_;
  std::unique_ptr<char[]> buffer_;
  bool lost_ = false;
};

// Every write straight to fd, with no buffer to allocate or to wait in (for
// standard error, and for the help and the version).
class UnbufferedFdSink : public ByteSink {
 public:
  explicit UnbufferedFdSink(int fd) : fd_(fd) {}
  void flush() override {}
  bool lost() const override { return lost_; }

 private:
  void overflow(std::string_view bytes) override {
    if (!writeAll(fd_, bytes))
      lost_ = true;
  }

  int fd_;
  bool lost_ = false;
};

}  // namespace zdx
