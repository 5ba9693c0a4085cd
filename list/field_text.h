// A field's text gathered a character at a time when it does not lie whole in
// the list's buffer, in bounded memory, kept as the number reading needs it:
// roundToInt16(parseNumber(text())) is what the whole field would give, at any
// length. The characters are a field's: no blank, CR or LF (which end a field;
// here they would end the number's shortening, as any other character does).
//
// What changes nothing in parseNumber is shortened or left out:
//   - a run of tabs (blanks between the parts of a decimal, or the end of an
//     "&" form) is one tab;
//   - a run of zeros where zeros add nothing (the start of a decimal's whole
//     part, of its exponent, of an "&" form's digits) is one zero;
//   - what the number reading passes over of a decimal (DecimalReading's
//     tookNothing): the digits after its point past its kMaxSignificantDigits,
//     and those of its exponent once it stops growing.
// What is left is cut at kMaxFieldText characters. A decimal still being read
// there (that many digits before its point, or zeros right after it) is
// followed instead as the number reading follows it (its DecimalReading):
// text() then writes it as its significant digits and one exponent that
// reads to the same value, followed by what came after it, cut
// so that the whole stays within kMaxFieldText.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "coverage/number_reading.h"
#include "system/quoted_text.h"

namespace zdx {

inline constexpr std::size_t kMaxFieldText = std::size_t{1} << 16;

class FieldText {
 public:
  void clear();
  void push(char c);
  std::string_view text() const;
  // The field as it stands, for a message that quotes it: its first
  // kQuotedBytes characters and the count of all of them.
  std::string_view head() const { return head_; }
  std::int64_t length() const { return length_; }

 private:
  std::string head_;
  std::int64_t length_ = 0;
  std::string text_;             // once counting_, only what follows the number
  mutable std::string written_;  // text() of a counted decimal
  bool counting_ = false;        // the decimal is kept as decimal_ alone
  char context_ = '\0';          // the last character kept that is not a tab
  bool hasContext_ = false;
  bool ampersandForm_ = false;  // the text is an "&" form, whose digits run to F
  bool leadingZeros_ = false;   // context_ is a zero where zeros add nothing
  DecimalReading decimal_;      // the field as the number reading reads a decimal

  // Follows the decimal with c; true when the number reading passes c over.
  bool passedOver(char c);
};

}  // namespace zdx
