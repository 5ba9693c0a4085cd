// The exchange list as the reader sees it: 8-bit characters through a large
// buffer, cut into lines and fields, with the line number of the character
// that comes next. Lines, the list's end and fields are those of
// list_format.h; nothing after a Ctrl-Z is ever looked at.
//
// One scanner: it reads a character at a time across refills, and a field,
// a line or a run of lines at a time where they lie in the buffer, through
// the fast paths of list_fast_paths.h and list_group_line.h, which give up
// where the buffer's end leaves them undecided. Line ends are counted only when a line number is
// asked for, and for what is left of each buffer as it is refilled; the
// header search counts those it passes as it goes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "list/field_text.h"
#include "list/list_format.h"
#include "list/list_group_line.h"
#include "system/byte_source.h"

namespace zdx {

namespace list_fast_paths {
enum class LaneWidth;
}

inline constexpr std::size_t kListBufferSize = std::size_t{1} << 17;

// The values ListScanner::readPlainFields hands back stand in this many.
inline constexpr std::size_t kPlainValuesRoom = 16;

// One line: its first characters (up to the number asked for) and the count of
// all its characters. Long lines are never held whole.
struct ListLine {
  std::string head;
  std::size_t length = 0;
};

class ListScanner {
 public:
  explicit ListScanner(ByteSource& source, std::size_t bufferSize = kListBufferSize);

  // True when no character is left or the next one is Ctrl-Z. Consumes nothing.
  bool atListEnd() { return peek() == kNoByte; }

  // The next line, keeping at most keep of its characters. The last line may
  // end at the end of the list without a line end.
  ListLine readListLine(std::size_t keep) {
    return readListLine(keep, [](std::string_view) {});
  }
  // The same, showing all of the line's characters to observe, a run at a
  // time as they lie in the buffer, however long the line.
  template <typename Observe>
  ListLine readListLine(std::size_t keep, Observe&& observe);

  // Passes over whole lines, as readListLine would read them one by one from
  // here, up to the first whose first character is first. True when such a
  // line is next, false at the end of the list.
  bool skipToLineStartingWith(char first);

  // The same, up to the first line that may be more than a remark: one that
  // begins with a header's mark, a blank or a tab before a look-alike, or
  // what begins a number (and a few more).
  bool skipRemarkLines();

  // Reads plain fields, up to most of them (at most kExchangesPerGroup), and
  // returns their values, valid until the next call. They stand at the start
  // of kPlainValuesRoom values, all of which may be read. A plain field is one to
  // four digits followed at once by its separator, as nearly every field is.
  // Stops, consuming nothing of it, at the first field that is not plain or
  // that does not lie in the buffer with all that decides its separator.
  std::span<const std::int16_t> readPlainFields(std::size_t most) {
    if (most == 1 && readFieldOfThree())
      return {plainValues_.data(), 1};
    return readPlainFieldsInBuffer(most);
  }
  // The same, handing the values to take instead of holding them, and
  // returning how many were read: a group's line read whole as the
  // list_fast_paths::GroupLine it was read into, any other plain fields as a
  // span.
  template <typename Take>
  std::size_t readPlainFields(std::size_t most, Take&& take);

  // The text of the next field, valid until the next call: the field itself,
  // or for one that does not lie whole in the buffer, its FieldText, which
  // the number reading reads alike. Throws Failure(kUnexpectedEnd) with the
  // current line when the list ends before anything but blanks.
  std::string_view readFieldText();

  // The field that readFieldText read last, as it stands in the list, for a
  // message that quotes it: up to its first kQuotedBytes characters (valid
  // until the next call) and the count of all of them.
  std::string_view lastFieldHead() const { return lastFieldHead_; }
  std::int64_t lastFieldLength() const { return lastFieldLength_; }

  // 1-based number of the line on which the next character stands, in 64
  // bits: a list may run past two thousand million lines. The line ends read
  // since it was last asked are counted now.
  std::int64_t line() const;

  // Where the next character stands, for tools that point into the list:
  // its 0-based offset in the list, that of the start of its line, and its
  // 1-based column in bytes. The line's start is searched for backwards in
  // the buffer, so asking costs up to the length of the line read so far.
  std::int64_t offset() const { return bufferOffset_ + static_cast<std::int64_t>(position_); }
  std::int64_t lineStart() const;
  std::int64_t column() const { return offset() - lineStart() + 1; }

  // Passes over the blanks before the next field, as readFieldText does
  // first, so that what comes next is where the field's text begins.
  void passBlanks() {
    while (peek() == kFieldBlank)
      advance();
  }

  // The character before the next one, when the buffer still holds it; -1
  // otherwise.
  int previousByte() const {
    return position_ > 0 ? static_cast<unsigned char>(buffer_[position_ - 1]) : -1;
  }

  // The characters ahead that the buffer holds, at least one unless the list
  // has ended; valid until the next call. Consumes nothing.
  std::string_view ahead() {
    peek();
    return {buffer_.get() + position_, size_ - position_};
  }

 private:
  // What peek gives when the list has no character left.
  static constexpr int kNoByte = -1;

  // What passSeparator gives when the buffer ends before the separator is
  // decided.
  static constexpr std::size_t kUndecided = ~std::size_t{0};

  int peek() {
    if (position_ == size_ && !refill())
      return kNoByte;
    return static_cast<unsigned char>(buffer_[position_]);
  }
  void advance() { ++position_; }
  bool refill();
  // Counts the line ends of the buffer's bytes before at not counted yet.
  void countLineEndsTo(std::size_t at) const;
  // Takes the count of the line ends a fast path passed from from to next,
  // and returns next.
  const char* takePassedLines(const char* from, const char* next, std::int64_t lineEnds);
  // The bytes from the next one up to its line's end or the buffer's end.
  std::size_t lineRunAhead() const;
  // skipToLineStartingWith over a test of a line's first character and the
  // fast path that passes lines none of which it accepts.
  template <typename Stops, typename Pass>
  bool skipLines(const Stops& stopsAt, const Pass& pass);
  // Takes the line end c, which is next, with the LF of a CR LF.
  void takeLineEnd(char c);
  // 0 to 9 for a digit, more for any other character.
  static unsigned digitValue(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
  }
  // The most digits of a plain field, and the room it is read with: its
  // longest form, four digits, a CR and the byte after it. The few fields
  // nearer the buffer's end take the general path.
  static constexpr std::size_t kPlainDigits = 4;
  static constexpr std::size_t kPlainRoom = kPlainDigits + 2;
  // A field of three digits and the comma or CR LF after it, as lists are
  // written (an area code), read at once into the first of the values.
  bool readFieldOfThree() {
    if (size_ - position_ < kPlainRoom)
      return false;
    const char* const p = buffer_.get() + position_;
    const unsigned hundreds = digitValue(p[0]);
    const unsigned tens = digitValue(p[1]);
    const unsigned units = digitValue(p[2]);
    if (hundreds > 9 || tens > 9 || units > 9)
      return false;
    std::size_t length = 0;
    if (p[3] == kFieldComma)
      length = 4;
    else if (continuesLineEnd(p[3], p[4]))
      length = 5;
    else
      return false;
    plainValues_[0] = static_cast<std::int16_t>(hundreds * 100 + tens * 10 + units);
    position_ += length;
    return true;
  }
  // readPlainFields past the field of three: a group's line read whole, or
  // one field at a time.
  std::span<const std::int16_t> readPlainFieldsInBuffer(std::size_t most);
  // readPlainFields, one field at a time; out of line, so that the group's
  // line keeps no frame for it.
  [[gnu::noinline]] std::span<const std::int16_t> readPlainFieldsOneByOne(std::size_t most);
  // Where the separator that begins at at ends, or kUndecided.
  std::size_t passSeparator(std::size_t at) const;

  // Page-aligned: the kernel copies a read into a buffer that a neighbour on
  // the heap leaves misaligned at a third of the speed.
  static constexpr std::align_val_t kBufferAlignment{4096};
  struct AlignedDelete {
    void operator()(char* p) const { ::operator delete[](p, kBufferAlignment); }
  };

  ByteSource& source_;
  std::unique_ptr<char[], AlignedDelete> buffer_;
  std::size_t capacity_;
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  bool sourceDone_ = false;  // the source ended, or a Ctrl-Z was found
  list_fast_paths::LaneWidth laneWidth_;
  std::int64_t bufferOffset_ = 0;      // the list's offset of the buffer's first character
  std::int64_t carriedLineStart_ = 0;  // of the line open at the buffer's start
  // Line ends: those before the buffer, whether its last byte was a CR, and
  // those of the buffer's first counted_ bytes.
  std::int64_t lineEndsBefore_ = 0;
  bool afterCarriageReturn_ = false;
  mutable std::size_t counted_ = 0;
  mutable std::int64_t lineEndsCounted_ = 0;
  FieldText field_;
  // The values of readPlainFields: a group's line is stored a block at a time.
  alignas(16) std::array<std::int16_t, kPlainValuesRoom> plainValues_{};
  std::string_view lastFieldHead_;
  std::int64_t lastFieldLength_ = 0;
};

template <typename Observe>
ListLine ListScanner::readListLine(std::size_t keep, Observe&& observe) {
  ListLine line;
  while (peek() != kNoByte) {
    const char* start = buffer_.get() + position_;
    const std::size_t run = lineRunAhead();
    if (line.head.size() < keep)
      line.head.append(start, std::min(keep - line.head.size(), run));
    observe(std::string_view(start, run));
    line.length += run;
    position_ += run;
    if (position_ < size_) {
      takeLineEnd(buffer_[position_]);
      return line;
    }
  }
  return line;
}

template <typename Take>
[[gnu::always_inline]] inline std::size_t ListScanner::readPlainFields(std::size_t most,
                                                                       Take&& take) {
#if defined(__SSE2__)
  if (most >= kExchangesPerGroup && size_ - position_ >= list_fast_paths::kGroupLineRoom) {
    list_fast_paths::GroupLine line;
    if (list_fast_paths::readGroupLine(buffer_.get() + position_, line)) {
      position_ += list_fast_paths::kGroupLineLength;
      take(static_cast<const list_fast_paths::GroupLine&>(line));
      return kExchangesPerGroup;
    }
  }
#endif
  const std::span<const std::int16_t> values =
      readPlainFieldsOneByOne(std::min<std::size_t>(most, kExchangesPerGroup));
  take(values);
  return values.size();
}

}  // namespace zdx
