// How a node's dial type dials a number in its area code, in the words of the
// dialogue: "number", "415 + number" or "1 + 415 + number".
#pragma once

#include <string>
#include <string_view>

#include "coverage/node_table.h"

namespace zdx {

// Whether dialType is one of the three that have a dialling form.
constexpr bool hasDiallingForm(DialType dialType) {
  return dialType == kDialNumber || dialType == kDialAreaCodeAndNumber ||
         dialType == kDialOneAreaCodeAndNumber;
}

// The form with areaCode written as given; empty for a dial type without one.
std::string diallingForm(DialType dialType, std::string_view areaCode);

}  // namespace zdx
