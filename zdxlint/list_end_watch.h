// A list's bytes passed on unchanged, with those after its first Ctrl-Z
// counted: the list ends there, and zdxlint says how much it leaves unread.
// Before it, where the last line starts and ends, so that a finding at the
// list's end points at a line that is there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "system/byte_source.h"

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
  bool markFound() const { return found_; }

  // The 1-based column of the list's last byte on its last line: the first
  // of the line end that closes it, if one does (then the reader's line
  // number at the end is one past that line). Only meaningful when the list
  // holds a byte.
  std::int64_t lastLineEndColumn() const;
  bool endsWithLineEnd() const { return listBytes_ > 0 && openLineStart_ == listBytes_; }
  bool empty() const { return listBytes_ == 0; }

 private:
  ByteSource& source_;
  bool found_ = false;
  std::int64_t bytesAfter_ = 0;
  std::int64_t lineEnds_ = 0;
  char last_ = '\0';  // the last byte counted
  // Offsets in the list: its length so far, where its open line starts, and
  // the start and line end of the last line that has ended.
  std::int64_t listBytes_ = 0;
  std::int64_t openLineStart_ = 0;
  std::int64_t endedLineStart_ = 0;
  std::int64_t endedLineEnd_ = 0;
  char lastListByte_ = '\0';

  void followLines(const char* bytes, std::size_t size);
};

}  // namespace zdx
