// The in-memory coverage data: one record per node, each with the bitmap of the
// exchanges of its area code that the node reaches.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace zdx {

inline constexpr int kMaxNodes = 76;
inline constexpr int kBitmapWords = 50;
inline constexpr std::int16_t kFirstExchange = 200;
inline constexpr std::int16_t kLastExchange = 999;
// The area codes a number is answered for; a node of another has no answer.
inline constexpr std::int16_t kFirstAreaCode = 201;
inline constexpr std::int16_t kLastAreaCode = 919;
inline constexpr int kNodeNameLength = 5;

// How a number reached through a node is dialled. Codes other than these are
// stored as they are and have no dialling form.
using DialType = std::int16_t;
inline constexpr DialType kDialNumber = 7;
inline constexpr DialType kDialAreaCodeAndNumber = 10;
inline constexpr DialType kDialOneAreaCodeAndNumber = 11;

// Bit k of word w stands for exchange 200 + 16*w + k. Words are bit sets only.
struct ExchangeBitmap {
  std::array<std::uint16_t, kBitmapWords> words{};
  friend bool operator==(const ExchangeBitmap&, const ExchangeBitmap&) = default;
};

struct NodeRecord {
  std::int16_t areaCode = 0;
  DialType dialType = 0;
  std::array<char, kNodeNameLength> nodeName{};
  ExchangeBitmap exchangeBits;
  friend bool operator==(const NodeRecord&, const NodeRecord&) = default;
};

// Records 0 to count - 1 hold the data; the rest are not part of it.
struct NodeTable {
  std::int16_t count = 0;
  std::array<NodeRecord, kMaxNodes> records{};
};

struct ExchangeBit {
  int word;
  std::uint16_t mask;
};

// The three take exchanges from kFirstExchange to kLastExchange only. The
// first two are inline: the list reader sets a bit for nearly every field.
inline ExchangeBit exchangeBit(std::int16_t exchange) {
  assert(exchange >= kFirstExchange && exchange <= kLastExchange);
  const auto offset = static_cast<unsigned>(exchange - kFirstExchange);
  return {static_cast<int>(offset / 16), static_cast<std::uint16_t>(1u << (offset % 16))};
}

inline void setExchange(ExchangeBitmap& bitmap, std::int16_t exchange) {
  const ExchangeBit bit = exchangeBit(exchange);
  bitmap.words[static_cast<std::size_t>(bit.word)] |= bit.mask;
}

bool hasExchange(const ExchangeBitmap& bitmap, std::int16_t exchange);

// Calls visit(exchange) for every exchange whose bit is set, in rising order:
// hasExchange's answer for each, found word by word without testing the
// exchanges not there.
template <typename Visit>
void forEachExchange(const ExchangeBitmap& bitmap, Visit visit) {
  for (std::size_t w = 0; w < bitmap.words.size(); ++w) {
    for (unsigned bits = bitmap.words[w]; bits != 0; bits &= bits - 1)
      visit(static_cast<std::int16_t>(kFirstExchange + 16 * static_cast<int>(w) +
                                      std::countr_zero(bits)));
  }
}

}  // namespace zdx
