#include "coverage/json_name.h"

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>

#include "coverage/name_text.h"

namespace zdx {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kNoIndent = -1;

// The code points of valid UTF-8 (as the library gives a string), or none
// past the first above U+00FF.
std::optional<std::string> latin1Of(std::string_view utf8) {
  std::string bytes;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
      bytes.push_back(static_cast<char>(lead));
    } else if ((lead == 0xC2 || lead == 0xC3) && at + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[++at]);
      bytes.push_back(static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F)));
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

}  // namespace

std::string jsonName(std::string_view name) {
  const NameText text = nameText(name);
  return Json(text.utf8).dump(kNoIndent, ' ', text.latin1);
}

std::optional<std::array<char, kNodeNameLength>> nameOfJson(std::string_view utf8) {
  std::array<char, kNodeNameLength> name{};
  const std::optional<std::string> latin1 = latin1Of(utf8);
  // Five characters, none above U+00FF, are a byte each; else UTF-8.
  const std::string_view bytes =
      latin1 && latin1->size() == kNodeNameLength ? std::string_view(*latin1) : utf8;
  if (bytes.size() != kNodeNameLength)
    return std::nullopt;
  std::copy(bytes.begin(), bytes.end(), name.begin());
  return name;
}

}  // namespace zdx
