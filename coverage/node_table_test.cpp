/*
 * Checks the bitmap layout against fixed word and mask pairs, then setExchange, hasExchange and
 * forEachExchange against one another over the whole exchange range.
 */
#include "coverage/node_table.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zdx {
namespace {

TEST(ExchangeBitTest, MapsExchangesToWordAndMask) {
  // 555 is offset 355, or 22 * 16 + 3, hence word 22 and mask 1 << 3 = 0x0008.
  const struct {
    std::int16_t exchange;
    int word;
    std::uint16_t mask;
  } cases[] = {
      {200, 0, 0x0001}, {215, 0, 0x8000},  {216, 1, 0x0001},
      {220, 1, 0x0010}, {555, 22, 0x0008}, {999, 49, 0x8000},
  };
  for (const auto& c : cases) {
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
    // Asking for every other exchange too shows that no two share a bit.
    for (int other = kFirstExchange; other <= kLastExchange; ++other) {
      ASSERT_EQ(hasExchange(one, static_cast<std::int16_t>(other)), other == e);
    }
    setExchange(all, static_cast<std::int16_t>(e));
  }
  // The 800 exchanges fill 50 words of 16 bits exactly, so no bit stays clear.
  for (std::uint16_t word : all.words)
    EXPECT_EQ(word, 0xFFFF);
}

// forEachExchange's walk over the words against hasExchange for every
// exchange: empty, full and random bitmaps, and bits at the ends of words.
TEST(ExchangeBitTest, ForEachExchangeVisitsTheExchangesHasExchangeFinds) {
  std::mt19937 rng(20270103);
  std::vector<ExchangeBitmap> bitmaps(3);
  bitmaps[1].words.fill(0xFFFF);
  // Exchanges 200 and 215 in word 0, 232 in word 2; the next line adds 999.
  bitmaps[2].words = {0x8001, 0, 0x0001};
  bitmaps[2].words.back() = 0x8000;
  for (int k = 0; k < 50; ++k) {
    ExchangeBitmap random;
    for (std::uint16_t& word : random.words)
      word = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 0xFFFF)(rng));
    bitmaps.push_back(random);
  }
  for (const ExchangeBitmap& bitmap : bitmaps) {
    std::vector<int> set, visited;
    for (int e = kFirstExchange; e <= kLastExchange; ++e) {
      if (hasExchange(bitmap, static_cast<std::int16_t>(e)))
        set.push_back(e);
    }
    forEachExchange(bitmap, [&](std::int16_t e) { visited.push_back(e); });
    EXPECT_EQ(visited, set);
  }
}

TEST(ExchangeBitTest, SettingTwiceChangesNothingElse) {
  ExchangeBitmap bitmap;
  // Word 3 holds exchanges 248 to 263, so setting 999 must leave it alone.
  bitmap.words[3] = 0x1234;
  setExchange(bitmap, 999);
  const ExchangeBitmap once = bitmap;
  // Setting ORs the mask in; a toggle would clear the bit here.
  setExchange(bitmap, 999);
  EXPECT_EQ(bitmap, once);
  EXPECT_EQ(bitmap.words[3], 0x1234);
  EXPECT_EQ(bitmap.words[49], 0x8000);
}

}  // namespace
}  // namespace zdx
