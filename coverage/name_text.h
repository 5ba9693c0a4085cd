// A node name as text, the one rule of the writers that show names as
// characters (JSON, HTML): five bytes that are UTF-8 are those characters;
// any other five are read as Latin-1, one character per byte. Built where
// nlohmann/json is (zdx_coverage_json).
#pragma once

#include <string>
#include <string_view>

namespace zdx {

struct NameText {
  std::string utf8;  // the name's characters, always valid UTF-8
  bool latin1;       // the bytes were no UTF-8 and were read as Latin-1
};

NameText nameText(std::string_view bytes);

}  // namespace zdx
