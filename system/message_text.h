// Messages that carry a value are kept whole, with an upper-case word where
// the value goes, so that they read as the manual pages quote them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace zdx {

// message with its first placeholder word replaced by value.
inline std::string fillIn(std::string_view message, std::string_view placeholder,
                          std::string_view value) {
  std::string text(message);
  if (const std::size_t at = text.find(placeholder); at != std::string::npos)
    text.replace(at, placeholder.size(), value);
  return text;
}

// message with several placeholders replaced, in the order they stand in it:
// each is looked for after the value put in before it, so that no value is
// taken for a placeholder.
inline std::string fillIn(
    std::string_view message,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  std::string text(message);
  std::size_t from = 0;
  for (const auto& [placeholder, value] : values) {
    const std::size_t at = text.find(placeholder, from);
    if (at == std::string::npos)
      continue;
    text.replace(at, placeholder.size(), value);
    from = at + value.size();
  }
  return text;
}

}  // namespace zdx
