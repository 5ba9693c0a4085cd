#include "coverage/json_name.h"

#include <nlohmann/json.hpp>

namespace zdx {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kNoIndent = -1;

std::string latin1AsUtf8(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      text.push_back(c);
    } else {
      text.push_back(static_cast<char>(0xC0 | (code >> 6)));
      text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return text;
}

}  // namespace

// A string alone: destroying a JSON array or object allocates, and out of
// memory that would end the program.
std::string jsonName(std::string_view name) {
  try {
    // The library decides what is UTF-8 (overlong forms and surrogates are not).
    return Json(std::string(name)).dump(kNoIndent, ' ', false, Json::error_handler_t::strict);
  } catch (const Json::type_error&) {
    return Json(latin1AsUtf8(name)).dump(kNoIndent, ' ', true);
  }
}

}  // namespace zdx
