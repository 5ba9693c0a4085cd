#include "list/field_text.h"

#include <algorithm>
#include <string>

#include "coverage/number_reading.h"

namespace zdx {

namespace {

// Zeros right after anything else begin a number's part (or stand where the
// reading has stopped): only a digit, a point, or in an "&" form a
// hexadecimal digit makes a zero count.
bool zerosCountAfter(char c, bool ampersandForm) {
  const bool hexLetter = (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  return (c >= '0' && c <= '9') || c == '.' || (ampersandForm && hexLetter);
}

// Room for a counted decimal written back: a sign, the digits, "E", a sign
// and the digits of kMaxWrittenExponent.
constexpr std::size_t kWrittenNumberRoom =
    1 + kMaxSignificantDigits + 2 + std::char_traits<char>::length("1000000");
static_assert(kMaxWrittenExponent == 1'000'000, "kWrittenNumberRoom counts its digits");

}  // namespace

void FieldText::clear() {
  head_.clear();
  length_ = 0;
  text_.clear();
  counting_ = false;
  hasContext_ = false;
  ampersandForm_ = false;
  leadingZeros_ = false;
  decimal_ = DecimalReading();
}

bool FieldText::passedOver(char c) {
  return decimal_.reading() && decimal_.take(c) && decimal_.tookNothing();
}

void FieldText::push(char c) {
  ++length_;
  if (head_.size() < kQuotedBytes)
    head_.push_back(c);
  if (decimal_.reading() && (counting_ || text_.size() >= kMaxFieldText)) {
    // Past the cut a decimal is only counted; what ends it is kept after it.
    if (!counting_) {
      counting_ = true;
      text_.clear();
    }
    if (c == '\t' || passedOver(c) || decimal_.reading())
      return;
  }
  if (text_.size() >= (counting_ ? kMaxFieldText - kWrittenNumberRoom : kMaxFieldText))
    return;
  if (c == '\t') {
    // Tabs are passed over between a decimal's parts and end an "&" form: one
    // is as good as many, and the zeros around them stay as they were.
    if (text_.empty() || text_.back() != '\t')
      text_.push_back(c);
    return;
  }
  if (passedOver(c) || (c == '0' && leadingZeros_))
    return;
  if (!hasContext_)
    ampersandForm_ = c == '&';
  leadingZeros_ = c == '0' && !(hasContext_ && zerosCountAfter(context_, ampersandForm_));
  text_.push_back(c);
  context_ = c;
  hasContext_ = true;
}

std::string_view FieldText::text() const {
  if (!counting_)
    return text_;
  // The counted decimal always has digits (only they reach the cut), so one
  // "E" changes nothing for a "%" or "&" after it: past the cut it was either
  // written with a point or more than 18 digits long, outside both ranges.
  written_.clear();
  if (decimal_.negative())
    written_ += '-';
  if (decimal_.digits().empty())
    written_ += '0';
  written_ += decimal_.digits();
  // The reading caps the written exponent alike, then clamps the sum.
  written_ += 'E';
  written_ += std::to_string(
      std::clamp<std::int64_t>(decimal_.exponent(), -kMaxWrittenExponent, kMaxWrittenExponent));
  written_ += text_;
  return written_;
}

}  // namespace zdx
