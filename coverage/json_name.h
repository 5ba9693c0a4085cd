// A node name as a JSON string, for every program that writes JSON. A name
// whose five bytes are UTF-8 is written as they are (control characters
// escaped as JSON requires); any other name is read as Latin-1, one
// character per byte, and written with \u00XX escapes, so the output is
// always valid JSON. A reader gets the bytes back: a name of five
// characters, none above U+00FF, is one byte per character; a shorter one is
// UTF-8. Built where nlohmann/json is (zdx_coverage_json).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "coverage/node_table.h"

namespace zdx {

// The string, its quotes included.
std::string jsonName(std::string_view name);

// The five bytes of a name from the characters of its JSON string, as UTF-8,
// by the rule above; none when they make no name of five bytes.
std::optional<std::array<char, kNodeNameLength>> nameOfJson(std::string_view utf8);

}  // namespace zdx
