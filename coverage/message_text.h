// Messages that carry a value are kept whole, with an upper-case word where
// the value goes, so that they read as the manual pages quote them.
#pragma once

#include <string>
#include <string_view>

namespace zdx {

// message with its first placeholder word replaced by value.
inline std::string fillIn(std::string_view message, std::string_view placeholder,
                          std::string_view value) {
  std::string text(message);
  if (const std::size_t at = text.find(placeholder); at != std::string::npos)
    text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace zdx
