#include "coverage/reaching_nodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "tests/support/node_fixtures.h"

namespace zdx {
namespace {

using testing::makeNode;

std::vector<int> members(const NodeSet& nodes) {
  std::vector<int> visited;
  nodes.forEach([&](int node) { visited.push_back(node); });
  return visited;
}

// The records of the table for which reaches() holds, in table order.
std::vector<int> plainlyReaching(const NodeTable& table, std::int16_t areaCode,
                                 std::int16_t exchange) {
  std::vector<int> nodes;
  for (int node = 0; node < table.count; ++node) {
    if (reaches(table.records[static_cast<std::size_t>(node)], areaCode, exchange))
      nodes.push_back(node);
  }
  return nodes;
}

TEST(ReachingNodesTest, TheRuleForOneRecord) {
  const NodeRecord node = makeNode(415, 7, "N", {200, 392, 999});
  EXPECT_TRUE(reaches(node, 415, 392));
  EXPECT_TRUE(reaches(node, 415, 200));
  EXPECT_TRUE(reaches(node, 415, 999));
  EXPECT_FALSE(reaches(node, 415, 393));
  EXPECT_FALSE(reaches(node, 416, 392));
  // An area code the dialogue does not ask for has no node, even one of its own.
  for (const std::int16_t areaCode : std::initializer_list<std::int16_t>{0, 200, 920, -415}) {
    const NodeRecord outside = makeNode(areaCode, 7, "OUT", {392});
    EXPECT_FALSE(reaches(outside, areaCode, 392)) << areaCode;
  }
  EXPECT_TRUE(reaches(makeNode(201, 7, "LOW", {392}), 201, 392));
  EXPECT_TRUE(reaches(makeNode(919, 7, "HIGH", {392}), 919, 392));
  // Nor does an exchange outside the range, whatever the bitmap.
  NodeRecord full = makeNode(415, 7, "FULL");
  full.exchangeBits.words.fill(0xFFFF);
  for (const std::int16_t exchange : std::initializer_list<std::int16_t>{-1, 0, 199, 1000, 32767})
    EXPECT_FALSE(reaches(full, 415, exchange)) << exchange;
}

// The sets found once against the rule over every record, for full tables
// of random nodes, many of them of area codes outside the answered range,
// and numbers inside and outside both ranges.
TEST(ReachingNodesTest, SetsAreThoseOfTheRule) {
  std::mt19937 rng(20270103);
  const auto uniform = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  const std::vector<std::int16_t> areaCodes = {-32768, -415, -1,  0,   1,   200, 201,
                                               202,    415,  918, 919, 920, 999, 32767};
  std::vector<std::int16_t> exchanges = {-32768, -1, 0, 199, 1000, 32767};
  for (int e = kFirstExchange; e <= kLastExchange; e += 7)
    exchanges.push_back(static_cast<std::int16_t>(e));
  exchanges.push_back(kLastExchange);
  for (int round = 0; round < 20; ++round) {
    NodeTable table;
    table.count = static_cast<std::int16_t>(round == 0 ? kMaxNodes : uniform(0, kMaxNodes));
    for (int node = 0; node < table.count; ++node) {
      NodeRecord& record = table.records[static_cast<std::size_t>(node)];
      record.areaCode = areaCodes[static_cast<std::size_t>(uniform(0, 13))];
      for (std::uint16_t& word : record.exchangeBits.words)
        word = static_cast<std::uint16_t>(uniform(0, 0xFFFF) & uniform(0, 0xFFFF));
    }
    const ReachingNodes reaching(table);
    for (const std::int16_t areaCode : areaCodes) {
      std::vector<int> ofAreaCode;
      for (int node = 0; node < table.count; ++node) {
        if (isAnsweredAreaCode(areaCode) &&
            table.records[static_cast<std::size_t>(node)].areaCode == areaCode)
          ofAreaCode.push_back(node);
      }
      EXPECT_EQ(members(reaching.ofAreaCode(areaCode)), ofAreaCode) << areaCode;
      for (const std::int16_t exchange : exchanges) {
        ASSERT_EQ(members(reaching.of(areaCode, exchange)),
                  plainlyReaching(table, areaCode, exchange))
            << "round " << round << ": " << areaCode << " " << exchange;
      }
    }
  }
}

// A set whose nodes all stand past the 64th is not empty: here the area code
// is served by nodes 70 to 75 alone, and an exchange they reach is answered
// by them, not with "No".
TEST(ReachingNodesTest, AreaCodeServedOnlyByNodesPastThe64th) {
  NodeTable table;
  table.count = kMaxNodes;
  for (int node = 0; node < kMaxNodes; ++node)
    table.records[static_cast<std::size_t>(node)] = makeNode(415, 7, "N", {220, 500});
  const std::vector<int> high = {70, 71, 72, 73, 74, 75};
  for (const int node : high)
    table.records[static_cast<std::size_t>(node)] = makeNode(303, 7, "HIGH", {220, 999});
  const ReachingNodes reaching(table);

  const NodeSet nodes = reaching.ofAreaCode(303);
  EXPECT_FALSE(nodes.empty());
  EXPECT_EQ(members(nodes), high);
  for (const std::int16_t exchange : std::initializer_list<std::int16_t>{220, 999}) {
    const NodeSet reached = reaching.of(303, exchange);
    EXPECT_FALSE(reached.empty()) << exchange;
    EXPECT_EQ(members(reached), high) << exchange;
  }
  EXPECT_TRUE(reaching.of(303, 500).empty());
  EXPECT_FALSE(reaching.of(415, 500).empty());
}

// Records past the count are no part of the data, and a count below zero is
// an empty table.
TEST(ReachingNodesTest, OnlyTheRecordsOfTheCount) {
  NodeTable table = testing::tableOf({makeNode(303, 7, "A", {220}), makeNode(303, 7, "B", {220})});
  table.count = 1;
  EXPECT_EQ(members(ReachingNodes(table).of(303, 220)), std::vector<int>{0});
  EXPECT_EQ(members(ReachingNodes(table).ofAreaCode(303)), std::vector<int>{0});
  table.count = -1;
  EXPECT_TRUE(ReachingNodes(table).of(303, 220).empty());
  EXPECT_TRUE(ReachingNodes(table).ofAreaCode(303).empty());
}

}  // namespace
}  // namespace zdx
