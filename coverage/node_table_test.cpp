/*
 * Pins the layout of the exchange bitmap, then checks that setting and testing bits agree over the
 * whole range.
 */
#include "coverage/node_table.h"

#include <gtest/gtest.h>

namespace zdx {
namespace {

TEST(ExchangeBitTest, MapsExchangesToWordAndMask) {
  const struct {
    std::int16_t exchange;
    int word;
    std::uint16_t mask;
  } cases[] = {
      {200, 0, 0x0001}, {215, 0, 0x8000},  {216, 1, 0x0001},
      {220, 1, 0x0010}, {555, 22, 0x0008}, {999, 49, 0x8000},
  };
  for (const auto& c : cases) {
    // For 555 the offset is 355, which is 22 * 16 + 3: word 22, mask 1 << 3 = 0x0008.
    const ExchangeBit bit = exchangeBit(c.exchange);
    EXPECT_EQ(bit.word, c.word) << c.exchange;
    EXPECT_EQ(bit.mask, c.mask) << c.exchange;
  }
}

TEST(ExchangeBitTest, EveryExchangeHasItsOwnBit) {
  ExchangeBitmap all;
  for (int e = kFirstExchange; e <= kLastExchange; ++e) {
    ExchangeBitmap one;
    setExchange(one, static_cast<std::int16_t>(e));
    for (int other = kFirstExchange; other <= kLastExchange; ++other) {
      ASSERT_EQ(hasExchange(one, static_cast<std::int16_t>(other)), other == e);
    }
    setExchange(all, static_cast<std::int16_t>(e));
  }
  // The 800 exchanges fill 50 words of 16 bits exactly, so no bit stays clear.
  for (std::uint16_t word : all.words)
    EXPECT_EQ(word, 0xFFFF);
}

TEST(ExchangeBitTest, SettingTwiceChangesNothingElse) {
  ExchangeBitmap bitmap;
  bitmap.words[3] = 0x1234;
  setExchange(bitmap, 999);
  const ExchangeBitmap once = bitmap;
  // Toggling instead of setting would clear the bit here.
  setExchange(bitmap, 999);
  EXPECT_EQ(bitmap, once);
  EXPECT_EQ(bitmap.words[3], 0x1234);
  EXPECT_EQ(bitmap.words[49], 0x8000);
}

}  // namespace
}  // namespace zdx
