// Reading back a node name that coverage/json_name.h wrote.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "coverage/node_table.h"

namespace zdx::testing {

// A name back from its JSON string (UTF-8, as the parser gives it): five
// characters none above U+00FF are one byte each; a shorter name is UTF-8.
inline std::string bytesOfName(const std::string& utf8) {
  std::vector<unsigned> codes;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k)
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    codes.push_back(code);
    i += length;
  }
  if (codes.size() != kNodeNameLength ||
      std::any_of(codes.begin(), codes.end(), [](unsigned code) { return code > 0xFF; }))
    return utf8;
  return std::string(codes.begin(), codes.end());
}

}  // namespace zdx::testing
