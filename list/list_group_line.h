// The fast path of a group's line, read whole 16 bytes at a time (SSE2).
// Inline, so that a reader that takes a group's values through
// ListScanner::readPlainFields takes them from the vector lanes they were
// read into: no store, no call.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "list/list_format.h"

namespace zdx::list_fast_paths {

// A group's line as lists are written: kExchangesPerGroup fields of three
// digits, each separated by a comma or a blank, the last ending the line with
// CR LF. kGroupLineRoom bytes must lie from p, the last few of them the next
// line's, which are not looked at.
inline constexpr std::size_t kGroupLineLength = 4 * kExchangesPerGroup + 1;
inline constexpr std::size_t kGroupLineRoom = 64;

#if defined(__SSE2__)
// The values of such a line, 0 to 999, in 16-bit lanes: the first eight in
// low, the rest in high, whose last lane holds the next line's bytes, not a
// field.
struct GroupLine {
  __m128i low;
  __m128i high;
};

// Reads into line the fields of the kGroupLineLength bytes at p and returns
// true when they are such a line.
[[gnu::always_inline]] inline bool readGroupLine(const char* p, GroupLine& line) {
  // Four 16-byte blocks, a field in each 32-bit lane: three digits, then its
  // separator. What the blocks hold where each must is tested for all at
  // once; not the fourth block's bytes from the last field's CR on: its CR and
  // LF are tested apart, and the rest is the next line's.
  const __m128i digitZero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  __m128i digitEverywhere = _mm_set1_epi8(-1);
  __m128i separatorEverywhere = digitEverywhere;
  const __m128i fourthBlockEnd =  // its bytes 11 to 15
      _mm_set_epi8(-1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  __m128i fields[4];
  for (int block = 0; block < 4; ++block) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * block));
    const __m128i digits = _mm_sub_epi8(here, digitZero);
    __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits, nine), digits);
    // A blank is the whole separator here, as the next field's digit follows.
    __m128i separates = _mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(kFieldComma)),
                                     _mm_cmpeq_epi8(here, _mm_set1_epi8(kFieldBlank)));
    if (block == 3) {
      isDigit = _mm_or_si128(isDigit, fourthBlockEnd);
      separates = _mm_or_si128(separates, fourthBlockEnd);
    }
    digitEverywhere = _mm_and_si128(digitEverywhere, isDigit);
    separatorEverywhere = _mm_and_si128(separatorEverywhere, separates);
    // Hundreds and units, then tens, joined in the 32-bit lanes of the fields.
    const __m128i evens = _mm_and_si128(digits, _mm_set1_epi16(0x00FF));
    const __m128i odds = _mm_srli_epi16(digits, 8);
    fields[block] = _mm_add_epi32(_mm_madd_epi16(evens, _mm_set1_epi32(100 | 1 << 16)),
                                  _mm_madd_epi16(odds, _mm_set1_epi32(10)));
  }
  const __m128i digitPlaces = _mm_set1_epi32(0x00FFFFFF);
  const __m128i expected = _mm_or_si128(_mm_and_si128(digitEverywhere, digitPlaces),
                                        _mm_andnot_si128(digitPlaces, separatorEverywhere));
  if (_mm_movemask_epi8(expected) != 0xFFFF ||
      std::string_view(p + kGroupLineLength - 2, 2) != kWrittenLineEnd)
    return false;
  line.low = _mm_packs_epi32(fields[0], fields[1]);
  line.high = _mm_packs_epi32(fields[2], fields[3]);
  return true;
}
#endif

}  // namespace zdx::list_fast_paths
