#include "coverage/number_characters.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zdx {

namespace {

// The zero of every run of ten decimal digits, printed by
// scripts/unicode-digit-zeros. Unicode 14.0.0: 66 runs.
constexpr std::array<char32_t, 66> kDigitZeros = {
    0x30,    0x660,   0x6F0,   0x7C0,   0x966,   0x9E6,   0xA66,   0xAE6,   0xB66,   0xBE6,
    0xC66,   0xCE6,   0xD66,   0xDE6,   0xE50,   0xED0,   0xF20,   0x1040,  0x1090,  0x17E0,
    0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,
    0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2,
    0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E950, 0x1FBF0,
};

struct Range {
  char32_t first;
  char32_t last;
};

constexpr Range kDashes[] = {
    {0x2010, 0x2015}, {0x2212, 0x2212}, {0xFE58, 0xFE58}, {0xFE63, 0xFE63}};
constexpr Range kSpaces[] = {
    {0x00A0, 0x00A0}, {0x2000, 0x200A}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}};
constexpr Range kInvisibles[] = {
    {0x00AD, 0x00AD}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0xFEFF, 0xFEFF}};
// U+FF01 to U+FF5E are the full-width forms of '!' to '~'.
constexpr Range kFullWidth = {0xFF01, 0xFF5E};
constexpr char32_t kFullWidthOffset = 0xFF01 - '!';

template <std::size_t N>
constexpr bool isIn(const Range (&ranges)[N], char32_t c) {
  return std::any_of(std::begin(ranges), std::end(ranges),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// The ASCII a code point above 0x7F stands for.
constexpr char standIn(char32_t c) {
  if (c >= kFullWidth.first && c <= kFullWidth.last)
    return static_cast<char>(c - kFullWidthOffset);
  if (isIn(kDashes, c))
    return '-';
  if (isIn(kSpaces, c))
    return ' ';
  if (isIn(kInvisibles, c))
    return '\0';
  const auto after = std::upper_bound(kDigitZeros.begin(), kDigitZeros.end(), c);
  if (after != kDigitZeros.begin() && c - after[-1] < 10)
    return static_cast<char>('0' + (c - after[-1]));
  return kOtherCharacter;
}

// The stand-ins of the 64 code points from first, looked up by the last
// byte of their UTF-8 form: the rows that pasted numbers mostly hold.
constexpr std::array<char, 64> standInsFrom(char32_t first) {
  std::array<char, 64> row{};
  for (char32_t i = 0; i < 64; ++i)
    row[i] = standIn(first + i);
  return row;
}
constexpr std::array<char, 64> kLatin1Row = standInsFrom(0x80);         // C2 80 to C2 BF
constexpr std::array<char, 64> kPunctuationRow = standInsFrom(0x2000);  // E2 80 80 to E2 80 BF

}  // namespace

NumberCharacter numberCharacterAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80)
    return {static_cast<char>(lead), 1};
  const std::size_t left = text.size() - at;
  const auto second = left >= 2 ? static_cast<unsigned char>(text[at + 1]) : 0;
  if (lead == 0xC2 && (second & 0xC0) == 0x80)
    return {kLatin1Row[second & 0x3F], 2};
  if (lead == 0xE2 && second == 0x80 && left >= 3) {
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if ((third & 0xC0) == 0x80)
      return {kPunctuationRow[third & 0x3F], 3};
  }
  // Strict UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
  const std::size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
  if (length == 0 || text.size() - at < length)
    return {kOtherCharacter, 1};
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80)
      return {kOtherCharacter, 1};
    c = (c << 6) | (next & 0x3F);
  }
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    return {kOtherCharacter, 1};
  return {standIn(c), length};
}

}  // namespace zdx
