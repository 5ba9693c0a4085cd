// How a node's dial type dials a number in its area code: in the words of the
// dialogue, "number", "415 + number" or "1 + 415 + number"; in digits, the
// number's seven after nothing, after 415, or after 1415.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "coverage/node_table.h"

namespace zdx {

// What is dialled before the number: the country code 1, the area code, both
// or neither.
struct DiallingParts {
  bool countryCode;
  bool areaCode;
};

// The parts of the three dial types that have a dialling form; nullopt for
// any other.
constexpr std::optional<DiallingParts> diallingParts(DialType dialType) {
  switch (dialType) {
    case kDialNumber:
      return DiallingParts{false, false};
    case kDialAreaCodeAndNumber:
      return DiallingParts{false, true};
    case kDialOneAreaCodeAndNumber:
      return DiallingParts{true, true};
    default:
      return std::nullopt;
  }
}

constexpr bool hasDiallingForm(DialType dialType) {
  return diallingParts(dialType).has_value();
}

// The form in words with areaCode written as given; empty for a dial type
// without one.
std::string diallingForm(DialType dialType, std::string_view areaCode);

// The digits dialled before the number's seven ("1415", "415" or ""); empty
// for a dial type without a form.
std::string diallingPrefix(DialType dialType, std::string_view areaCode);

}  // namespace zdx
