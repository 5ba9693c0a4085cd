// A field's text gathered a character at a time when it does not lie whole in
// the list's buffer, in bounded memory, kept as the number reading needs it:
// roundToInt16(parseNumber(text())) is what the whole field would give.
//
// What changes nothing in parseNumber is shortened or left out:
//   - a run of tabs (blanks between the parts of a decimal, or the end of an
//     "&" form) is one tab;
//   - a run of zeros where zeros add nothing (the start of a decimal's whole
//     part, of its exponent, of an "&" form's digits) is one zero;
//   - the digits after a decimal's point past its kMaxSignificantDigits, and
//     those of its exponent past the seventh, where the exponent's reading
//     stops growing.
// What is left is cut at kMaxFieldText characters. Only a number still being
// read there (that many digits before its point, or zeros right after it)
// loses what follows the cut: a suffix, or an exponent that would bring it
// back into range.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zdx {

inline constexpr std::size_t kMaxFieldText = std::size_t{1} << 16;

class FieldText {
 public:
  void clear();
  void push(char c);
  std::string_view text() const { return kept_; }

 private:
  std::string kept_;
  char context_ = '\0';  // the last character kept that is not a tab
  bool hasContext_ = false;
  bool ampersandForm_ = false;  // the text is an "&" form, whose digits run to F
  bool leadingZeros_ = false;   // context_ is a zero where zeros add nothing
  // Where the digits of a decimal stand, as parseNumber counts them.
  bool inMantissa_ = true;
  bool afterPoint_ = false;
  int significant_ = 0;
  bool inExponent_ = false;
  bool exponentStarted_ = false;  // its sign or a digit was read
  int exponentDigits_ = 0;        // significant ones

  // Follows the decimal's digits with c; true when parseNumber passes c over.
  bool passedOver(char c);
};

}  // namespace zdx
