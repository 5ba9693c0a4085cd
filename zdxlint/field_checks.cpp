/*
 * Judges the number fields of a node one at a time and adds what it finds to the Findings given.
 * check() first holds an area code against the one before, then looks at how the text is written,
 * and last at the value for its role; some findings end the check early. The fields of a node
 * share the last area code, the line of each exchange seen and the count of distinct exchanges, so
 * startNode() must come before the first field of each node.
 */
#include "zdxlint/field_checks.h"

#include <algorithm>
#include <cmath>

#include "coverage/dialling_form.h"
#include "system/quoted_text.h"
#include "zdxlint/finding_text.h"

namespace zdx {

namespace {

// A sign at most, then digits: a number as lists write them.
bool isPlainDigits(std::string_view text) {
  // One sign is dropped, so "+415" passes, while a sign alone leaves nothing and fails.
  if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "-229" after a number: the end of a range.
bool isRangeEnd(std::string_view rest) {
  // A lone "-" is no range end, and neither is "-229x", as every character after the hyphen must
  // be a digit.
  return rest.size() > 1 && rest.front() == '-' &&
         std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string SeenField::quoted() const {
  return quotedText(head, length);
}

bool hasInnerTab(std::string_view text) {
  const std::size_t first = text.find_first_not_of('\t');
  const std::size_t last = text.find_last_not_of('\t');
  // Both ends stand on characters other than tabs, so leading and trailing tabs do not count: a
  // tab, 22 and a tab gives false, but 22, a tab and 3 gives true. Empty text or nothing but tabs
  // has no first and gives false.
  return first != std::string_view::npos &&
         text.substr(first, last - first).find('\t') != std::string_view::npos;
}

std::string_view withoutLeadingTabs(std::string_view text) {
  const std::size_t first = text.find_first_not_of('\t');
  // Text of tabs alone must be caught here, as substr() throws when its start is npos.
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

void FieldChecks::check(const SeenField& seen, FieldRole role, const NumberReading& reading,
                        std::int16_t value, const std::string& ref, std::int16_t count) {
  const FieldPlace place = seen.place;
  const std::string_view text = seen.text;
  // Comes before every return below, so that even an empty area code field becomes the one the
  // next group is held against.
  if (role == FieldRole::kAreaCode)
    checkAreaCode(place, value, ref);
  // The group a count of 0 reads, as zdxlist writes an empty node: zeros.
  const bool emptyGroupZero =
      role == FieldRole::kExchange && count <= 0 && value == 0 && isPlainDigits(text);
  // Without this return the zero would go on to the exchange range check.
  if (emptyGroupZero)
    return;
  if (text.empty()) {
    if (!seen.inDoubledLineEnd)
      findings_.add(place, Severity::kWarning, finding_text::emptyField(ref, role));
    // An empty field, like one with a tab inside, stops here, so its value is neither range
    // checked nor counted as an exchange.
    return;
  }
  if (hasInnerTab(text)) {
    findings_.add(place, Severity::kWarning, finding_text::tabInField(seen.quoted(), ref, value));
    return;
  }
  // The branches exclude each other, so a field gets at most one of these four findings, text left
  // over coming first. For "220-229" read up to length 3, rest is "-229" and range is true; that
  // is fixable for an exchange but not for a dial type.
  if (reading.length < text.size()) {
    const std::string_view rest = text.substr(reading.length);
    const bool range = isRangeEnd(rest);
    const bool fixable =
        isPlainDigits(text.substr(0, reading.length)) && (!range || role == FieldRole::kExchange);
    findings_.add(place, Severity::kWarning,
                  finding_text::textAfterNumber(seen.quoted(), ref, role, value,
                                                seen.whole ? quotedText(rest) : std::string(),
                                                range, fixable));
  } else if (reading.noLeadingDigit) {
    findings_.add(place, Severity::kWarning,
                  finding_text::noLeadingDigit(seen.quoted(), ref, role, value));
  } else if (reading.value != std::trunc(reading.value)) {
    findings_.add(place, Severity::kNote, finding_text::rounded(seen.quoted(), ref, value));
  } else if (reading.form == NumberForm::kDecimal && !isPlainDigits(text)) {
    findings_.add(place, Severity::kNote, finding_text::notPlainDigits(seen.quoted(), ref, value));
  }
  // Stands outside the chain above, so a field in another base can get this note besides a finding
  // about text after the number.
  if (reading.form == NumberForm::kHexadecimal || reading.form == NumberForm::kOctal) {
    findings_.add(place, Severity::kNote,
                  finding_text::ampersandForm(seen.quoted(), ref,
                                              reading.form == NumberForm::kHexadecimal, value));
  }
  if (role == FieldRole::kDialType && !hasDiallingForm(value))
    findings_.add(place, Severity::kWarning, finding_text::unknownDialType(ref, value));
  if (role == FieldRole::kCount && value < 0)
    findings_.add(place, Severity::kWarning, finding_text::negativeCount(ref, value));
  // The area codes zdxseek asks for.
  if (role == FieldRole::kAreaCode && (value < kFirstAreaCode || value > kLastAreaCode))
    findings_.add(place, Severity::kWarning, finding_text::areaCodeOutside(ref, value));
  if (role != FieldRole::kExchange)
    return;
  // The return also guards the index below: a value outside the range has no place in seen_.
  if (value < kFirstExchange || value > kLastExchange) {
    findings_.add(place, Severity::kWarning, finding_text::outsideExchanges(ref, value));
    return;
  }
  // A reference, so the line stored below stays for later fields. As 0 means not seen, lines must
  // count from 1. A repeat returns before the store, so a third 220 is still told against the line
  // of the first, and exchangesSet_ counts each exchange once.
  std::int64_t& first = seen_[static_cast<std::size_t>(value - kFirstExchange)];
  if (first != 0) {
    findings_.add(place, Severity::kWarning, finding_text::sameExchange(ref, value, first));
    return;
  }
  first = place.line;
  ++exchangesSet_;
}

// A group's area code against the one before it: the node keeps the last.
void FieldChecks::checkAreaCode(FieldPlace place, std::int16_t value, const std::string& ref) {
  if (areaCode_ && value != areaCode_->value) {
    findings_.add(place, Severity::kWarning,
                  finding_text::otherAreaCode(ref, value, areaCode_->value, areaCode_->line));
  }
  // Replaced even after a finding, so each code is held only against the one just before: 415,
  // 303, 415 gives two findings.
  areaCode_ = AreaCodeSeen{value, place.line};
}

}  // namespace zdx
