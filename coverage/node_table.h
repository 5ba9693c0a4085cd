// The in-memory coverage data: one record per node, each with the bitmap of the
// exchanges of its area code that the node reaches.
#pragma once

#include <array>
#include <cstdint>

namespace zdx {

inline constexpr int kMaxNodes = 76;
inline constexpr int kBitmapWords = 50;
inline constexpr std::int16_t kFirstExchange = 200;
inline constexpr std::int16_t kLastExchange = 999;
inline constexpr int kNodeNameLength = 5;

// How a number reached through a node is dialled. Codes other than these are
// kept as they are and have no dialling form.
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

// The three take exchanges from kFirstExchange to kLastExchange only.
ExchangeBit exchangeBit(std::int16_t exchange);
void setExchange(ExchangeBitmap& bitmap, std::int16_t exchange);
bool hasExchange(const ExchangeBitmap& bitmap, std::int16_t exchange);

}  // namespace zdx
