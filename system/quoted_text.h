// A piece of a file's text quoted in a message, as its bytes stand: control
// characters written so that the line shows them, a long text cut with a
// visible mark and its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zdx {

// Bytes of a text shown before the cut.
inline constexpr std::size_t kQuotedBytes = 24;

// 'TEXT', or 'FIRST...' (N characters) when length (the whole text's) is more
// than kQuotedBytes; head holds the text's first bytes, at least kQuotedBytes
// of them when there are that many (more are not shown). A tab is written \t, another control
// character \xNN; so are the bytes 0x80 to 0xFF when asciiOnly, for a text
// that is not known to be in any character set.
std::string quotedText(std::string_view head, std::int64_t length, bool asciiOnly = false);
inline std::string quotedText(std::string_view text, bool asciiOnly = false) {
  return quotedText(text, static_cast<std::int64_t>(text.size()), asciiOnly);
}

}  // namespace zdx
