// The exchange list as the reader sees it: 8-bit characters through a large
// buffer, cut into lines and fields, with the line number of the character
// that comes next. Line ends and the list's end are those of list_format.h;
// nothing after a Ctrl-Z is ever looked at.
//
// Fields. Blanks are skipped; the text then runs up to a comma, a blank, a
// line end or the end. The separator is then taken: a comma; a line end; or
// blanks and then one comma or one line end if one comes next.
//
// One scanner: the general reading goes a character at a time across
// refills; the short roads (the header search, fields and plain fields that
// lie in the buffer) take the same line ends and separators through the
// helpers below, and give up where the buffer's end leaves them undecided.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "builder/field_text.h"
#include "coverage/byte_source.h"
#include "coverage/list_format.h"

namespace zdx {

inline constexpr std::size_t kListBufferSize = std::size_t{1} << 17;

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
  bool atListEnd() { return peek() == kEnd; }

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
  // begins with what list_scanner_detail::startsLineRead accepts (a header's
  // mark, a blank or a tab before a look-alike, what begins a number).
  bool skipRemarkLines();

  // Reads plain fields, up to most of them, handing each value to take, and
  // returns how many were read. A plain field is one to four digits followed
  // at once by its separator (a comma, a line end, or blanks), as nearly every field
  // is. Stops, consuming nothing of it, at the first field that is not plain
  // or that does not lie in the buffer with all that decides its separator.
  // Where SSE2 is, a take that also accepts a list_scanner_detail::LineOfThree
  // is handed a whole line of kExchangesPerGroup of them at once when most
  // allows.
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
  // bits: a list may run past two thousand million lines.
  std::int64_t line() const { return lineEnds_ + 1; }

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

  // The characters ahead that the buffer holds, at least one unless the list
  // has ended; valid until the next call. Consumes nothing.
  std::string_view ahead() {
    peek();
    return {buffer_.get() + position_, size_ - position_};
  }

 private:
  static constexpr int kEnd = -1;

  int peek() {
    if (position_ == size_ && !refill())
      return kEnd;
    return static_cast<unsigned char>(buffer_[position_]);
  }
  void advance() { ++position_; }
  bool refill();
  // skipToLineStartingWith over a test of a line's first character and the
  // fast road that passes lines none of which it accepts.
  template <typename Stops, typename Pass>
  bool skipLines(const Stops& stopsAt, const Pass& pass);
  // Takes the line end c, which is next, with the LF of a CR LF, and counts it.
  void takeLineEnd(int c);
  // The next field and its separator when both lie in the buffer (nearly
  // every field): the text where it lies, no copy.
  std::optional<std::string_view> readFieldInBuffer();

  ByteSource& source_;
  // capacity_ bytes, and kWordSize zeros after them that no read overwrites:
  // a word may be loaded from any byte the buffer holds.
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  bool sourceDone_ = false;  // the source ended, or a Ctrl-Z was found
  bool wideLanes_;           // the header search may use passPlainLinesWide
  std::int64_t lineEnds_ = 0;
  std::int64_t bufferOffset_ = 0;      // the list's offset of the buffer's first character
  std::int64_t carriedLineStart_ = 0;  // of the line open at the buffer's start
  FieldText field_;
  std::string_view lastFieldHead_;
  std::int64_t lastFieldLength_ = 0;
};

namespace list_scanner_detail {

// 0 to 9 for a digit, more for any other character.
inline unsigned digitValue(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

inline constexpr std::size_t kWordSize = sizeof(std::uint64_t);

// The kWordSize bytes from p as one word, the first in its lowest byte.
inline std::uint64_t loadWord(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big)
    word = __builtin_bswap64(word);
  return word;
}

// A test of a word's first bytes against a pattern of up to kWordSize
// characters: 'd' stands for any digit, any other character for itself.
class WordPattern {
 public:
  constexpr explicit WordPattern(std::string_view pattern)
      : size_(std::min(pattern.size(), kWordSize)) {
    for (std::size_t at = 0; at < size_; ++at) {
      const bool digit = pattern[at] == 'd';
      const auto byte = static_cast<unsigned char>(digit ? '0' : pattern[at]);
      flip_ |= std::uint64_t{byte} << (8 * at);
      raise_ |= std::uint64_t{digit ? 0x76u : 0x7Fu} << (8 * at);
      tested_ |= std::uint64_t{0x80} << (8 * at);
    }
  }

  constexpr bool matches(std::uint64_t word) const {
    // A digit's byte becomes 0 to 9, another pattern byte 0. A byte above
    // that limit then has its high bit set: by itself, or once its low seven
    // bits are raised by 0x7F less the limit (which carries into no other byte).
    const std::uint64_t x = word ^ flip_;
    return ((((x & 0x7F7F7F7F7F7F7F7F) + raise_) | x) & tested_) == 0;
  }

  // How many bytes are tested.
  constexpr std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  std::uint64_t flip_ = 0;
  std::uint64_t raise_ = 0;
  std::uint64_t tested_ = 0;
};

// Exchanges as they are mostly written: two with their commas, or one that
// ends its line with CR LF, as an area code does too.
inline constexpr WordPattern kTwoFieldsOfThree("ddd,ddd,");
inline constexpr WordPattern kFieldOfThreeEndingLine("ddd\r\n");

// The numbers that the first three bytes of each half of the word write (all
// digits), the first in the low half.
inline std::uint64_t twoFieldsOfThree(std::uint64_t word) {
  // Each field moved up into four bytes with a leading zero; then the digits
  // joined in pairs (tens and units), and the pairs (hundreds and the rest).
  std::uint64_t v = (word & 0x000F0F0F000F0F0F) << 8;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
  return (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
}

#if defined(__SSE2__)
// A line of kExchangesPerGroup fields of three digits, as lists are written:
// each separated by a comma or a blank, the last ending the line with CR LF.
// A blank is the whole separator, as the next field's first digit follows.
// The line is read in four 16-byte blocks, which must lie in the buffer; the
// last bytes of the fourth are those of the next line, not looked at.
inline constexpr std::size_t kLineOfThreeFields = kExchangesPerGroup;
inline constexpr std::size_t kLineOfThreeLength = 4 * kLineOfThreeFields + 1;
inline constexpr std::size_t kLineOfThreeRoom = 4 * 16;

// The values of such a line, 0 to 999, four to a block in 32-bit lanes; the
// lane after the last holds bytes of the next line, not a value.
struct LineOfThree {
  __m128i blocks[4];
};

// Reads into line the values of the kLineOfThreeLength bytes at p and
// returns true when they are such a line.
inline bool readLineOfThree(const char* p, LineOfThree& line) {
  const __m128i digitZero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  // What the blocks hold where each must: a digit in the first three bytes of
  // each field, a separator in its fourth. Not the fourth block's bytes from
  // the last field's CR on: its CR and LF are tested apart, and the rest is
  // the next line's.
  __m128i digitEverywhere = _mm_set1_epi8(-1);
  __m128i separatorEverywhere = digitEverywhere;
  const __m128i fourthBlockEnd =  // its bytes 11 to 15
      _mm_set_epi8(-1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int block = 0; block < 4; ++block) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * block));
    const __m128i digits = _mm_sub_epi8(here, digitZero);
    __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits, nine), digits);
    __m128i separates = _mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(kFieldComma)),
                                     _mm_cmpeq_epi8(here, _mm_set1_epi8(kFieldBlank)));
    if (block == 3) {
      isDigit = _mm_or_si128(isDigit, fourthBlockEnd);
      separates = _mm_or_si128(separates, fourthBlockEnd);
    }
    digitEverywhere = _mm_and_si128(digitEverywhere, isDigit);
    separatorEverywhere = _mm_and_si128(separatorEverywhere, separates);
    // Hundreds and units, then tens, joined in the 32-bit lanes of the fields.
    const __m128i evens = _mm_and_si128(digits, _mm_set1_epi16(0x00FF));
    const __m128i odds = _mm_srli_epi16(digits, 8);
    line.blocks[block] = _mm_add_epi32(_mm_madd_epi16(evens, _mm_set1_epi32(100 | 1 << 16)),
                                       _mm_madd_epi16(odds, _mm_set1_epi32(10)));
  }
  const __m128i digitPlaces = _mm_set1_epi32(0x00FFFFFF);
  const __m128i expected = _mm_or_si128(_mm_and_si128(digitEverywhere, digitPlaces),
                                        _mm_andnot_si128(digitPlaces, separatorEverywhere));
  return _mm_movemask_epi8(expected) == 0xFFFF && p[kLineOfThreeLength - 2] == kCarriageReturn &&
         p[kLineOfThreeLength - 1] == kLineFeed;
}
#endif

// The first CR or LF from p on, or end.
inline const char* findLineEnd(const char* p, const char* end) {
  // Whole blocks tested without a branch per byte, so that the loop
  // vectorizes: remark lines pass at memory speed.
  constexpr std::ptrdiff_t kBlock = 32;
  while (end - p >= kBlock) {
    bool any = false;
    for (std::ptrdiff_t i = 0; i < kBlock; ++i)
      any |= isLineEnd(p[i]);
    if (any)
      break;
    p += kBlock;
  }
  while (p < end && !isLineEnd(*p))
    ++p;
  return p;
}

// Where the line end at p (a CR or an LF) stops, past the LF of a CR LF;
// nullptr for a CR at end, whose next byte is not known yet.
inline const char* passLineEnd(const char* p, const char* end) {
  if (*p == kLineFeed)
    return p + 1;
  if (p + 1 == end)
    return nullptr;
  return p + (continuesLineEnd(p[0], p[1]) ? 2 : 1);
}

// Where the separator at q ends, counting the line it may end in lineEnds;
// nullptr when q holds no separator or what decides it lies past end.
inline const char* skipSeparator(const char* q, const char* end, std::int64_t& lineEnds) {
  if (*q == kFieldComma) [[likely]]
    return q + 1;
  if (end - q > 1 && continuesLineEnd(q[0], q[1])) {  // as lists are written
    ++lineEnds;
    return q + 2;
  }
  const bool blanks = *q == kFieldBlank;
  while (q < end && *q == kFieldBlank)
    ++q;
  if (q == end)
    return nullptr;  // a comma or a line end may follow in the next buffer
  if (*q == kFieldComma)
    return q + 1;
  if (isLineEnd(*q)) {
    const char* const next = passLineEnd(q, end);
    if (next != nullptr)
      ++lineEnds;
    return next;
  }
  return blanks ? q : nullptr;  // without blanks the field goes on
}

// The header search's fast road, from p where a line begins: passes over the
// lines in the blocks of bytes ahead that hold no first at all, so that no
// line passed can begin with it. Adds the line ends passed to lineEnds and
// returns where the line after the last of them begins; p when none was
// passed. passPlainLines compares 16 bytes at a time; passPlainLinesWide
// compares 32, and only a processor with AVX2 may run it (hasWideLanes: never
// but on x86-64, where elsewhere it is passPlainLines).
const char* passPlainLines(const char* p, const char* end, char first, std::int64_t& lineEnds);
const char* passPlainLinesWide(const char* p, const char* end, char first, std::int64_t& lineEnds);
bool hasWideLanes();

// What may begin a line that is more than a remark: the bytes from a blank to
// '9' (the header's mark, signs, '&', '.', ',' and the digits among them), a
// tab, and the letters of an exponent. A few more than that, never fewer.
inline constexpr unsigned char kFirstReadRange = ' ';
inline constexpr unsigned char kReadRangeSize = '9' - ' ' + 1;
constexpr bool startsLineRead(char c) {
  const auto byte = static_cast<unsigned char>(c);
  const auto folded = static_cast<unsigned char>(byte | 0x20);
  return static_cast<unsigned char>(byte - kFirstReadRange) < kReadRangeSize || c == '\t' ||
         folded == 'e' || folded == 'd';
}

// passPlainLines for the lines that startsLineRead passes over: none passed
// begins with a byte it accepts.
const char* passRemarkLines(const char* p, const char* end, std::int64_t& lineEnds);
const char* passRemarkLinesWide(const char* p, const char* end, std::int64_t& lineEnds);

}  // namespace list_scanner_detail

template <typename Observe>
ListLine ListScanner::readListLine(std::size_t keep, Observe&& observe) {
  ListLine line;
  while (peek() != kEnd) {
    const char* start = buffer_.get() + position_;
    const char* stop = list_scanner_detail::findLineEnd(start, buffer_.get() + size_);
    const auto run = static_cast<std::size_t>(stop - start);
    if (line.head.size() < keep)
      line.head.append(start, std::min(keep - line.head.size(), run));
    observe(std::string_view(start, run));
    line.length += run;
    position_ += run;
    if (position_ < size_) {
      takeLineEnd(*stop);
      return line;
    }
  }
  return line;
}

// The reading loop's hot path: a dense list is almost all plain fields. A
// field is read only with room in the buffer for four digits, a CR and the
// byte after it, so that nothing but a run of blanks tests for the buffer's
// end; the few fields nearer the end take the general road. Exchanges
// written "220,221," go two to a word, which holds both separators, and one
// written "220" CR LF goes by its word too (which may reach past the end into
// the buffer's zeros, but only its first five bytes are tested). A whole
// group's line, as lists are written, goes first by its 16-byte blocks.
// Inlined always: the reading loop calls it once a group.
template <typename Take>
[[gnu::always_inline]] inline std::size_t ListScanner::readPlainFields(std::size_t most,
                                                                       Take&& take) {
  constexpr std::size_t kRoom = 6;
  const char* const end = buffer_.get() + size_;
  const char* const lastStart = buffer_.get() + (size_ >= kRoom ? size_ - kRoom + 1 : 0);
  const char* p = buffer_.get() + position_;
  std::int64_t lineEnds = 0;
  std::size_t count = 0;
#if defined(__SSE2__)
  if (most >= list_scanner_detail::kLineOfThreeFields &&
      static_cast<std::size_t>(end - p) >= list_scanner_detail::kLineOfThreeRoom) {
    list_scanner_detail::LineOfThree line;
    if (list_scanner_detail::readLineOfThree(p, line)) {
      if constexpr (std::is_invocable_v<Take&, const list_scanner_detail::LineOfThree&>) {
        take(std::as_const(line));
      } else {
        alignas(16) std::int16_t values[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(values),
                        _mm_packs_epi32(line.blocks[0], line.blocks[1]));
        _mm_store_si128(reinterpret_cast<__m128i*>(values + 8),
                        _mm_packs_epi32(line.blocks[2], line.blocks[3]));
        for (std::size_t at = 0; at < list_scanner_detail::kLineOfThreeFields; ++at)
          take(values[at]);
      }
      p += list_scanner_detail::kLineOfThreeLength;
      ++lineEnds;
      count = list_scanner_detail::kLineOfThreeFields;
    }
  }
#endif
  while (count < most && p < lastStart) {
    // As many pairs as most allows, the second field of the last one starting
    // before lastStart, as any field.
    constexpr auto kPair =
        static_cast<std::ptrdiff_t>(list_scanner_detail::kTwoFieldsOfThree.size());
    const auto pairs = std::min((most - count) / 2,
                                static_cast<std::size_t>((lastStart - p + kPair / 2 - 1) / kPair));
    for (std::size_t pair = 0; pair < pairs; ++pair) {
      const std::uint64_t word = list_scanner_detail::loadWord(p);
      if (!list_scanner_detail::kTwoFieldsOfThree.matches(word))
        break;
      const std::uint64_t values = list_scanner_detail::twoFieldsOfThree(word);
      take(static_cast<std::int16_t>(values & 0xFFFF));
      take(static_cast<std::int16_t>(values >> 32));
      p += list_scanner_detail::kTwoFieldsOfThree.size();
      count += 2;
    }
    if (count == most || p >= lastStart)
      break;
    if (const std::uint64_t word = list_scanner_detail::loadWord(p);
        list_scanner_detail::kFieldOfThreeEndingLine.matches(word)) {
      take(static_cast<std::int16_t>(list_scanner_detail::twoFieldsOfThree(word) & 0xFFFF));
      p += list_scanner_detail::kFieldOfThreeEndingLine.size();
      ++lineEnds;
      ++count;
      continue;
    }
    unsigned value = list_scanner_detail::digitValue(*p);
    if (value > 9)
      break;
    const char* q = p + 1;
    for (unsigned digit = 0; q < p + 4 && (digit = list_scanner_detail::digitValue(*q)) <= 9; ++q)
      value = value * 10 + digit;
    q = list_scanner_detail::skipSeparator(q, end, lineEnds);
    if (q == nullptr)
      break;
    take(static_cast<std::int16_t>(value));
    p = q;
    ++count;
  }
  position_ = static_cast<std::size_t>(p - buffer_.get());
  lineEnds_ += lineEnds;
  return count;
}

}  // namespace zdx
