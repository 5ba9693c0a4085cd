// The numbers of standard input, one a line, read as they arrive: lines end
// at CR LF, CR or LF (also where CR and LF come in different reads), the last
// one with or without its end. Memory stays flat however long a line is: a
// line's first kKeptBytes are kept, the rest only counted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "coverage/file_system.h"

namespace zdx {

struct InputLine {
  std::string_view head;  // the whole line when length is at most kKeptBytes
  std::int64_t length = 0;
  std::int64_t number = 0;  // from 1
};

class LineSplitter {
 public:
  // More than any way of writing a number takes.
  static constexpr std::size_t kKeptBytes = 100;

  // Calls onLine(const InputLine&) for every line that bytes ends.
  template <typename OnLine>
  void feed(std::string_view bytes, OnLine&& onLine) {
    if (bytes.empty())
      return;
    std::size_t at = 0;
    if (afterCr_ && bytes.front() == '\n')
      at = 1;
    afterCr_ = false;
    while (at < bytes.size()) {
      std::size_t end = at;
      while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
        ++end;
      const std::string_view piece = bytes.substr(at, end - at);
      if (end == bytes.size()) {
        keep(piece);
        return;
      }
      ++lineNumber_;
      if (length_ == 0) {
        // The whole line in this read: no copy.
        onLine(InputLine{piece.substr(0, kKeptBytes), static_cast<std::int64_t>(piece.size()),
                         lineNumber_});
      } else {
        keep(piece);
        onLine(InputLine{{head_.data(), kept_}, length_, lineNumber_});
        kept_ = 0;
        length_ = 0;
      }
      at = end + 1;
      if (bytes[end] == '\r') {
        if (at == bytes.size())
          afterCr_ = true;
        else if (bytes[at] == '\n')
          ++at;
      }
    }
  }

  // The last line, when the input ended inside it.
  template <typename OnLine>
  void finish(OnLine&& onLine) {
    if (length_ == 0)
      return;
    ++lineNumber_;
    onLine(InputLine{{head_.data(), kept_}, length_, lineNumber_});
    kept_ = 0;
    length_ = 0;
  }

 private:
  void keep(std::string_view piece);

  std::array<char, kKeptBytes> head_{};
  std::size_t kept_ = 0;
  std::int64_t length_ = 0;  // of the line so far
  std::int64_t lineNumber_ = 0;
  bool afterCr_ = false;  // the last read ended with CR: an LF first in the next is its end
};

// Standard input, read through files, each read giving what has arrived.
// Before a read that would wait, beforeWait runs: the answers written so far
// go out to whoever waits for them before sending more.
class ArrivingInput {
 public:
  static constexpr std::size_t kChunk = 1 << 16;

  ArrivingInput(FileSystem& files, std::function<void()> beforeWait);

  // The bytes that have arrived, at least one; empty at the end. Throws
  // Failure(kRead) whose detail is zdxseek_messages::kCannotReadInput's line.
  std::string_view read();

 private:
  FileSystem& files_;
  std::function<void()> beforeWait_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace zdx
