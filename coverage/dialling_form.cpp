/*
 * Picks the wording by dial type, so a value outside the three cases gives an empty string.
 */
#include "coverage/dialling_form.h"

namespace zdx {

std::string diallingForm(DialType dialType, std::string_view areaCode) {
  switch (dialType) {
    case kDialNumber:
      return "number";
    case kDialAreaCodeAndNumber:
      return std::string(areaCode) + " + number";
    case kDialOneAreaCodeAndNumber:
      return "1 + " + std::string(areaCode) + " + number";
    default:
      return {};
  }
}

}  // namespace zdx
