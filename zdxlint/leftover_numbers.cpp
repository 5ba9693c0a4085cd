/*
 * Counts the numbers on one line that arrives in pieces of any size. Bytes gather in field_ until
 * a comma or blank ends the field, and the first field with any bytes decides whether the line
 * counts at all. finish() must follow the last piece, since a field with no separator behind it is
 * still open until then.
 */
#include "zdxlint/leftover_numbers.h"

#include "coverage/number_reading.h"
#include "list/list_format.h"
#include "system/failure.h"
#include "system/quoted_text.h"

namespace zdx {

namespace {

// Whether a field's text holds a number: one too large for 16 bits does.
bool holdsNumber(std::string_view text) {
  try {
    return readNumber(text).form != NumberForm::kNone;
  } catch (const Failure&) {
    return true;
  }
}

// Plain digits as they are, any other text quoted.
std::string shownNumber(std::string_view head, std::int64_t length) {
  // A head shorter than the field is only its beginning; shown bare it would pass for the whole
  // number.
  const bool digits = !head.empty() && static_cast<std::int64_t>(head.size()) == length &&
                      head.find_first_not_of("0123456789") == std::string_view::npos;
  return digits ? std::string(head) : quotedText(head, length);
}

}  // namespace

void LeftoverNumbers::operator()(std::string_view run) {
  for (const char c : run) {
    if (decided_ && !numbersLine_)
      return;
    if (c == kFieldComma || c == kFieldBlank) {
      endField();
    } else {
      field_.push(c);
      inField_ = true;
    }
  }
}

std::int64_t LeftoverNumbers::finish() {
  endField();
  return numbersLine_ ? numbers_ : 0;
}

void LeftoverNumbers::endField() {
  // Separators in a row leave no field open, so "252,,253" counts 2 and a leading comma decides
  // nothing.
  if (!inField_ || (decided_ && !numbersLine_))
    return;
  const bool number = holdsNumber(field_.text());
  if (!decided_) {
    decided_ = true;
    numbersLine_ = number;
  }
  if (number && numbers_ == 0)
    first_ = shownNumber(field_.head(), field_.length());
  numbers_ += number ? 1 : 0;
  field_.clear();
  inField_ = false;
}

}  // namespace zdx
