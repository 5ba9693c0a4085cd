// A list's bytes passed on unchanged, with those after its first Ctrl-Z
// counted: the list ends there, and zdxlint says how much it leaves unread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "coverage/byte_source.h"

namespace zdx {

class ListEndWatch : public ByteSource {
 public:
  explicit ListEndWatch(ByteSource& source) : source_(source) {}

  std::size_t read(char* buffer, std::size_t size) override;

  // Reads the rest of the source, counting, once the list's reader is done.
  void drain();

  // The bytes after the first Ctrl-Z read so far, and the lines that hold
  // them: each line end (CR LF as one), and a last line without one.
  std::int64_t bytesAfter() const { return bytesAfter_; }
  std::int64_t linesAfter() const;

 private:
  ByteSource& source_;
  bool found_ = false;
  std::int64_t bytesAfter_ = 0;
  std::int64_t lineEnds_ = 0;
  char last_ = '\0';  // the last byte counted
};

}  // namespace zdx
