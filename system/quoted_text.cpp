/*
 * Builds the quoted form byte by byte, escaping what a message line could not show, and adds the
 * cut mark from the length given rather than from head.
 */
#include "system/quoted_text.h"

#include <algorithm>

namespace zdx {

std::string quotedText(std::string_view head, std::int64_t length, bool asciiOnly) {
  std::string shown = "'";
  // Clamped to 0 to kQuotedBytes before the cast, as a negative length would become a huge count.
  const auto shownBytes = static_cast<std::size_t>(std::min<std::int64_t>(
      static_cast<std::int64_t>(kQuotedBytes), std::max<std::int64_t>(length, 0)));
  for (char c : head.substr(0, shownBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7F || (asciiOnly && byte >= 0x80)) {
      constexpr std::string_view kDigits = "0123456789ABCDEF";
      // Two upper-case digits, high half first: byte 0x1B gives \x1B.
      shown += "\\x";
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 0xF];
    } else {
      shown += c;
    }
  }
  if (length <= static_cast<std::int64_t>(kQuotedBytes))
    return shown + "'";
  return shown + "...' (" + std::to_string(length) + " characters)";
}

}  // namespace zdx
