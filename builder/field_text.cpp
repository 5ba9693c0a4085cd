#include "builder/field_text.h"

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

constexpr int kExponentDigitsRead = 7;

}  // namespace

void FieldText::clear() {
  kept_.clear();
  hasContext_ = false;
  ampersandForm_ = false;
  leadingZeros_ = false;
  inMantissa_ = true;
  afterPoint_ = false;
  significant_ = 0;
  inExponent_ = false;
  exponentStarted_ = false;
  exponentDigits_ = 0;
}

bool FieldText::passedOver(char c) {
  const bool digit = c >= '0' && c <= '9';
  if (inExponent_) {
    if (digit) {
      // Seven significant digits reach parseNumber's largest exponent, 10^6,
      // and further ones keep it there.
      if (exponentDigits_ >= kExponentDigitsRead)
        return true;
      if (exponentDigits_ > 0 || c != '0')
        ++exponentDigits_;
    } else if (exponentStarted_ || (c != '+' && c != '-')) {
      inExponent_ = false;
    }
    exponentStarted_ = true;
    return false;
  }
  if (!inMantissa_)
    return false;
  if (digit) {
    if (afterPoint_ && significant_ >= kMaxSignificantDigits)
      return true;
    if ((significant_ > 0 || c != '0') && significant_ < kMaxSignificantDigits)
      ++significant_;
  } else if (c == '.' && !afterPoint_) {
    afterPoint_ = true;
  } else if (!((c == '+' || c == '-') && !hasContext_)) {
    inMantissa_ = false;  // the sign comes first, and anything else ends the digits
    inExponent_ = c == 'E' || c == 'e' || c == 'D' || c == 'd';
  }
  return false;
}

void FieldText::push(char c) {
  if (kept_.size() >= kMaxFieldText)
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

}  // namespace zdx
