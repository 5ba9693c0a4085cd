// A control character shown as its picture (U+2400 to U+241F, and U+2421 for
// DEL), the rule of every writer that shows node names as text (the coverage
// map, zdxseek's text answers): a name from a damaged data file neither
// breaks a line nor drives a terminal.
#pragma once

#include <string>
#include <string_view>

namespace zdx {

// The picture of c when it is a control character (0 to 0x1F, 0x7F), or c.
constexpr char32_t controlPicture(char32_t c) {
  if (c < 0x20)
    return 0x2400 + c;
  return c == 0x7F ? 0x2421 : c;
}

// bytes with each control byte written as the UTF-8 of its picture; the other
// bytes as they are.
std::string withControlPictures(std::string_view bytes);

}  // namespace zdx
