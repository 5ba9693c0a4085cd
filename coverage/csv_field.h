// A node name (or any text, a remark) as one CSV field (RFC 4180), for every program that writes
// CSV: its five bytes, 8-bit ones included, untranslated; quoted, with each
// double quote doubled, when it holds a comma, a double quote, a CR or an LF
// (as RFC 4180 requires), and also when it begins or ends with a blank or a
// tab, which readers that trim unquoted fields would lose.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "coverage/node_table.h"

namespace zdx {

std::string csvField(std::string_view text);
std::string csvField(const std::array<char, kNodeNameLength>& name);

}  // namespace zdx
