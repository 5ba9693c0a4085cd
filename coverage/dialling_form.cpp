/*
 * Builds the words and the digits for dialling from the same DiallingParts, so the two agree on
 * what precedes the number.
 */
#include "coverage/dialling_form.h"

namespace zdx {

std::string diallingForm(DialType dialType, std::string_view areaCode) {
  const std::optional<DiallingParts> parts = diallingParts(dialType);
  if (!parts)
    return {};
  std::string form;
  if (parts->countryCode)
    form += "1 + ";
  if (parts->areaCode)
    form.append(areaCode).append(" + ");
  return form + "number";
}

std::string diallingPrefix(DialType dialType, std::string_view areaCode) {
  const std::optional<DiallingParts> parts = diallingParts(dialType);
  std::string prefix;
  // An empty prefix is also right for kDialNumber; hasDiallingForm tells that from a type without
  // a form.
  if (parts && parts->countryCode)
    prefix += "1";
  if (parts && parts->areaCode)
    prefix += areaCode;
  return prefix;
}

}  // namespace zdx
