/*
 * Checks the coverage file in both directions: encodeCoverageFile against bytes worked out by
 * hand, and readCoverageFile against whole, short, overlong and refused data. The reading tests go
 * through a MemorySource, whose position shows how far the reader went as well as what it
 * returned.
 */
#include "coverage/coverage_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "system/memory_source.h"
#include "tests/support/node_fixtures.h"

namespace zdx {
namespace {

using testing::tableOf;

using testing::makeNode;

TEST(CoverageFileTest, OneRecordLayoutByteByByte) {
  const std::string bytes = encodeCoverageFile(tableOf({makeNode(303, 10, "DENCO", {220, 555})}));
  std::string expected(111, '\0');
  expected[0] = 0x01;
  // 303 is 0x012F, low byte first.
  expected[2] = 0x2F;
  expected[3] = 0x01;
  expected[4] = 0x0A;
  std::memcpy(&expected[6], "DENCO", 5);
  // Exchange 220 is bit 20 of the bitmap, so bit 4 of word 1. That word starts at 2 + 9 + 2 = 13.
  expected[13] = 0x10;
  // Exchange 555 is bit 355: bit 3 of word 22, which starts at 2 + 9 + 44 = 55.
  expected[55] = 0x08;
  EXPECT_EQ(bytes, expected);
}

// 200 and 215 are the lowest and highest bits of word 0, 216 opens word 1, and 999 is the top bit
// of word 49, in the last byte of the record.
TEST(CoverageFileTest, EdgeExchangesLandInTheirBytes) {
  const std::string bytes =
      encodeCoverageFile(tableOf({makeNode(201, 7, "ABCDE", {200, 215, 216, 999})}));
  ASSERT_EQ(bytes.size(), 111u);
  const std::string recordBytes = bytes.substr(2);
  EXPECT_EQ(static_cast<unsigned char>(recordBytes[9]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(recordBytes[10]), 0x80);
  EXPECT_EQ(static_cast<unsigned char>(recordBytes[11]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(recordBytes[108]), 0x80);
}

TEST(CoverageFileTest, NegativeValuesAreTwosComplement) {
  const std::string bytes = encodeCoverageFile(tableOf({makeNode(-2, -32768, "X Y Z", {})}));
  // The length is given because the expected bytes contain a zero, which would end a plain literal
  // early.
  EXPECT_EQ(bytes.substr(2, 4), std::string("\xFE\xFF\x00\x80", 4));
}

TEST(CoverageFileTest, FullTableRoundTrips) {
  NodeTable table;
  for (int i = 0; i < kMaxNodes; ++i) {
    NodeRecord& r = table.records[static_cast<std::size_t>(i)];
    r = makeNode(static_cast<std::int16_t>(201 + i), static_cast<DialType>(i % 12), "NODE0", {});
    r.nodeName[4] = static_cast<char>('0' + i % 10);
    // The start moves with i, so neighbouring records hold different exchanges and a record read
    // into the wrong place shows up.
    for (int e = kFirstExchange + i; e <= kLastExchange; e += 7) {
      setExchange(r.exchangeBits, static_cast<std::int16_t>(e));
    }
  }
  table.count = kMaxNodes;
  const std::string bytes = encodeCoverageFile(table);
  // 2 + 109 * 76.
  EXPECT_EQ(bytes.size(), 8286u);

  MemorySource source(bytes);
  NodeTable loaded;
  ASSERT_EQ(readCoverageFile(source, loaded), LoadResult::kComplete);
  EXPECT_EQ(loaded.count, kMaxNodes);
  EXPECT_EQ(loaded.records, table.records);
}

LoadResult load(std::string_view bytes, NodeTable& table) {
  MemorySource source(bytes);
  return readCoverageFile(source, table);
}

TEST(CoverageFileTest, ShortFilesAroundTheEndOfEachRecord) {
  NodeRecord last = makeNode(415, 11, "SFOAK", {});
  // Two different non-zero bytes, so that losing the high one (0x00CD) and losing both (0x0000)
  // can be told apart.
  last.exchangeBits.words[49] = 0xABCD;
  const std::string whole = encodeCoverageFile(tableOf({makeNode(303, 10, "DENCO", {220}), last}));
  ASSERT_EQ(whole.size(), 220u);
  const struct {
    std::size_t length;
    LoadResult result;
    std::uint16_t lastWord;  // of the last record, when complete
  } cases[] = {
      {0, LoadResult::kEndedEarly, 0},      {1, LoadResult::kEndedEarly, 0},
      {2, LoadResult::kEndedEarly, 0},      {3, LoadResult::kEndedEarly, 0},
      {108, LoadResult::kEndedEarly, 0},     // record 0 ends inside word 48
      {109, LoadResult::kEndedEarly, 0},     // word 49 of record 0 missing: found at record 1
      {110, LoadResult::kEndedEarly, 0},     // word 49 of record 0 half there
      {111, LoadResult::kEndedEarly, 0},     // right after record 0
      {217, LoadResult::kEndedEarly, 0},     // 3 bytes short
      {218, LoadResult::kComplete, 0x0000},  // 2 bytes short
      {219, LoadResult::kComplete, 0x00CD},  // 1 byte short: the low byte only
      {220, LoadResult::kComplete, 0xABCD},
  };
  // Each length gets a fresh table, so nothing from a longer or shorter read can pass for this
  // one's result.
  for (const auto& c : cases) {
    NodeTable table;
    EXPECT_EQ(load(std::string_view(whole).substr(0, c.length), table), c.result) << c.length;
    if (c.result == LoadResult::kComplete) {
      EXPECT_EQ(table.count, 2);
      EXPECT_EQ(table.records[1].exchangeBits.words[49], c.lastWord) << c.length;
      EXPECT_EQ(table.records[1].areaCode, 415);
    }
  }
}

TEST(CoverageFileTest, BytesPastTheLastRecordAreNeverRead) {
  const std::string bytes =
      encodeCoverageFile(tableOf({makeNode(303, 7, "DENCO", {220})})) + "trailing bytes";
  MemorySource source(bytes);
  NodeTable table;
  EXPECT_EQ(readCoverageFile(source, table), LoadResult::kComplete);
  // The count and one record, 2 + 109 bytes; the trailing text stays unread.
  EXPECT_EQ(source.position(), 111u);
  EXPECT_EQ(table.count, 1);
}

TEST(CoverageFileTest, CountOfZeroOrLessGivesAnEmptyTable) {
  // The counts are 0, -1 and -32768. Each must stop the reader right after the count, whether or
  // not more bytes follow.
  for (std::string_view bytes :
       {std::string_view("\x00\x00", 2), std::string_view("\xFF\xFF garbage", 10),
        std::string_view("\x00\x80", 2)}) {
    MemorySource source(bytes);
    NodeTable table;
    EXPECT_EQ(readCoverageFile(source, table), LoadResult::kComplete);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(source.position(), 2u);
  }
}

TEST(CoverageFileTest, CountAboveTheLimitIsRefusedBeforeReadingOn) {
  // 0x4D is 77, one more than the table holds. The bytes of all 77 records are there, so the
  // refusal can only come from the count and not from data running out.
  const std::string bytes = std::string("\x4D\x00", 2) + std::string(77 * 109, '\x11');
  MemorySource source(bytes);
  NodeTable table;
  EXPECT_EQ(readCoverageFile(source, table), LoadResult::kTooManyNodes);
  EXPECT_EQ(source.position(), 2u);
  EXPECT_EQ(table.count, 0);
}

}  // namespace
}  // namespace zdx
