// The numbers of standard input, one a line, read as they arrive: lines end
// at CR LF, CR or LF (also where CR and LF come in different reads), the last
// one with or without its end. Memory stays flat however long a line is: a
// line's first kStoredBytes are stored, the rest only counted; a run of blanks
// in a line longer than that is stored as its first blank, so that a number
// padded with blanks (a fixed-width file) is stored whole.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "system/file_system.h"

namespace zdx {

struct InputLine {
  std::string_view head;  // the line, or its first bytes when not complete
  std::int64_t length = 0;
  std::int64_t number = 0;  // from 1
  bool complete = true;     // head holds every byte but blanks run together
};

class LineSplitter {
 public:
  // More than any way of writing a number takes.
  static constexpr std::size_t kStoredBytes = 100;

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
      const std::size_t end = lineEndIn(bytes, at);
      const std::string_view piece = bytes.substr(at, end - at);
      if (end == bytes.size()) {
        store(piece);
        return;
      }
      ++lineNumber_;
      if (length_ == 0 && piece.size() <= kStoredBytes) {
        // The whole line in this read: no copy.
        onLine(InputLine{piece, static_cast<std::int64_t>(piece.size()), lineNumber_, true});
      } else {
        store(piece);
        giveStored(onLine);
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
    giveStored(onLine);
  }

 private:
  // Where the first CR or LF from at stands in bytes, or bytes.size(): eight
  // bytes at a time, as a line of a number is short.
  static std::size_t lineEndIn(std::string_view bytes, std::size_t at) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    const char* data = bytes.data();
    for (; at + 8 <= bytes.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, data + at, 8);
      const std::uint64_t lf = word ^ (kOnes * '\n');
      const std::uint64_t cr = word ^ (kOnes * '\r');
      // The lowest high bit set marks the first byte that is either: the
      // borrows that may set others run only upwards (little-endian).
      const std::uint64_t found = (((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighs;
      if (found != 0) {
        if constexpr (std::endian::native == std::endian::little)
          return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
        break;
      }
    }
    while (at < bytes.size() && data[at] != '\n' && data[at] != '\r')
      ++at;
    return at;
  }

  void store(std::string_view piece);

  template <typename OnLine>
  void giveStored(OnLine&& onLine) {
    onLine(InputLine{{head_.data(), stored_}, length_, lineNumber_, !cut_});
    stored_ = 0;
    length_ = 0;
    cut_ = false;
  }

  std::array<char, kStoredBytes> head_{};
  std::size_t stored_ = 0;
  std::int64_t length_ = 0;  // of the line so far
  bool cut_ = false;         // bytes of the line past kStoredBytes were not kept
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
