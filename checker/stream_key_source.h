// Keys from a file descriptor that is no terminal (a pipe, a file): bytes a
// buffer at a time, no timers, no signals taken over.
#pragma once

#include <memory>

#include "checker/key_source.h"

namespace zdx {

class StreamKeySource final : public KeySource {
 public:
  explicit StreamKeySource(int fd);

  // Bytes or the end; never kQuiet, whatever the wait.
  InputEvent next(int waitMs) override;
  bool stoppable() const override { return false; }
  void stop(StopBy) override {}
  bool pause(int) override { return false; }
  void discardTypedAhead() override {}

 private:
  static constexpr std::size_t kChunk = 1 << 16;

  int fd_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace zdx
