#include "builder/field_text.h"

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

// parseNumber's written exponent stops growing at 10^6, which seven
// significant digits reach.
constexpr std::int64_t kMaxWrittenExponent = 1'000'000;
constexpr int kExponentDigitsRead = 7;

// Room for a counted decimal written back: a sign, the digits, "E", a sign
// and seven digits.
constexpr std::size_t kWrittenNumberRoom = 1 + kMaxSignificantDigits + 2 + kExponentDigitsRead;

}  // namespace

void FieldText::clear() {
  head_.clear();
  length_ = 0;
  kept_.clear();
  counting_ = false;
  hasContext_ = false;
  ampersandForm_ = false;
  leadingZeros_ = false;
  inMantissa_ = true;
  afterPoint_ = false;
  negative_ = false;
  significant_ = 0;
  exponent_ = 0;
  inExponent_ = false;
  exponentStarted_ = false;
  negativeExponent_ = false;
  exponentDigits_ = 0;
  writtenExponent_ = 0;
}

bool FieldText::passedOver(char c) {
  const bool digit = c >= '0' && c <= '9';
  if (inExponent_) {
    if (digit) {
      writtenExponent_ = std::min(writtenExponent_ * 10 + (c - '0'), kMaxWrittenExponent);
      if (exponentDigits_ >= kExponentDigitsRead)
        return true;
      if (exponentDigits_ > 0 || c != '0')
        ++exponentDigits_;
    } else if (exponentStarted_ || (c != '+' && c != '-')) {
      inExponent_ = false;
    } else {
      negativeExponent_ = c == '-';
    }
    exponentStarted_ = true;
    return false;
  }
  if (!inMantissa_)
    return false;
  if (digit) {
    // As parseNumber: leading zeros and kept digits after the point move the
    // exponent down, digits past the kept ones before it move it up.
    if (significant_ == 0 && c == '0') {
      exponent_ -= afterPoint_ ? 1 : 0;
    } else if (significant_ < kMaxSignificantDigits) {
      digits_[static_cast<std::size_t>(significant_++)] = c;
      exponent_ -= afterPoint_ ? 1 : 0;
    } else if (afterPoint_) {
      return true;
    } else {
      ++exponent_;
    }
  } else if (c == '.' && !afterPoint_) {
    afterPoint_ = true;
  } else if ((c == '+' || c == '-') && !hasContext_) {
    negative_ = c == '-';  // the sign comes first
  } else {
    inMantissa_ = false;  // anything else ends the digits
    inExponent_ = c == 'E' || c == 'e' || c == 'D' || c == 'd';
  }
  return false;
}

void FieldText::push(char c) {
  ++length_;
  if (head_.size() < kQuotedBytes)
    head_.push_back(c);
  if (reading() && (counting_ || kept_.size() >= kMaxFieldText)) {
    // Past the cut a decimal is only counted; what ends it is kept after it.
    if (!counting_) {
      counting_ = true;
      kept_.clear();
    }
    if (c == '\t' || passedOver(c) || reading())
      return;
  }
  if (kept_.size() >= (counting_ ? kMaxFieldText - kWrittenNumberRoom : kMaxFieldText))
    return;
  if (c == '\t') {
    // Tabs are passed over between a decimal's parts and end an "&" form: one
    // is as good as many, and the zeros around them stay as they were.
    if (kept_.empty() || kept_.back() != '\t')
      kept_.push_back(c);
    return;
  }
  if (passedOver(c) || (c == '0' && leadingZeros_))
    return;
  if (!hasContext_)
    ampersandForm_ = c == '&';
  leadingZeros_ = c == '0' && !(hasContext_ && zerosCountAfter(context_, ampersandForm_));
  kept_.push_back(c);
  context_ = c;
  hasContext_ = true;
}

std::string_view FieldText::text() const {
  if (!counting_)
    return kept_;
  // The counted decimal always has digits (only they reach the cut), so one
  // "E" changes nothing for a "%" or "&" after it: past the cut it was either
  // written with a point or more than 18 digits long, outside both ranges.
  written_.clear();
  if (negative_)
    written_ += '-';
  if (significant_ == 0)
    written_ += '0';
  written_.append(digits_.data(), static_cast<std::size_t>(significant_));
  // The reading caps the written exponent alike, then clamps the sum.
  const std::int64_t exponent =
      exponent_ + (negativeExponent_ ? -writtenExponent_ : writtenExponent_);
  written_ += 'E';
  written_ += std::to_string(std::clamp(exponent, -kMaxWrittenExponent, kMaxWrittenExponent));
  written_ += kept_;
  return written_;
}

}  // namespace zdx
