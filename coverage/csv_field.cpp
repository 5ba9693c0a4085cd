/*
 * Turns text into a CSV field, leaving it as it is unless a reader could split, end or trim it
 * wrongly.
 */
#include "coverage/csv_field.h"

#include <string_view>

namespace zdx {

namespace {

constexpr char kQuote = '"';

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool needsQuotes(std::string_view text) {
  // Empty text has no front or back to look at, and stays unquoted.
  return text.find_first_of(",\"\r\n") != std::string_view::npos ||
         (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
}

}  // namespace

std::string csvField(const std::array<char, kNodeNameLength>& name) {
  return csvField(std::string_view(name.data(), name.size()));
}

std::string csvField(std::string_view text) {
  if (!needsQuotes(text))
    return std::string(text);
  std::string field(1, kQuote);
  for (char c : text) {
    // A"B comes out as "A""B".
    if (c == kQuote)
      field.push_back(kQuote);
    field.push_back(c);
  }
  field.push_back(kQuote);
  return field;
}

}  // namespace zdx
