#include "coverage/exchange_index.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// A full table: the nodes at the ends of both words of a set, and exchanges
// at the ends of the range and of a bitmap word.
TEST(ExchangeIndexTest, NodesOfEachExchangeInTableOrder) {
  NodeTable table;
  table.count = kMaxNodes;
  for (int node = 0; node < kMaxNodes; ++node)
    table.records[static_cast<std::size_t>(node)] = makeNode(415, kDialNumber, "N");
  // The last exchange of the first bitmap word, and the first of the second.
  constexpr std::int16_t kWordEnd = kFirstExchange + 15;
  constexpr std::int16_t kNextWord = kWordEnd + 1;
  table.records[0] = makeNode(303, kDialNumber, "FIRST", {kFirstExchange, kWordEnd});
  table.records[63] = makeNode(303, kDialNumber, "LOW", {kNextWord, kLastExchange});
  table.records[64] = makeNode(303, kDialNumber, "HIGH", {kWordEnd, kNextWord});
  table.records[75] = makeNode(303, kDialNumber, "LAST", {kLastExchange, 500});
  const ExchangeIndex index(table);

  const struct {
    std::int16_t exchange;
    std::vector<int> nodes;
  } cases[] = {
      {kFirstExchange, {0}}, {kWordEnd, {0, 64}},       {kNextWord, {63, 64}},
      {500, {75}},           {kLastExchange, {63, 75}}, {kFirstExchange + 1, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(members(index.reaching(c.exchange)), c.nodes) << c.exchange;
}

// Records past the count are no part of the data, and a count below zero is
// an empty table.
TEST(ExchangeIndexTest, OnlyTheRecordsOfTheCountAreIndexed) {
  NodeTable table = testing::tableOf({makeNode(303, 7, "A", {220}), makeNode(303, 7, "B", {220})});
  table.count = 1;
  EXPECT_EQ(members(ExchangeIndex(table).reaching(220)), std::vector<int>{0});
  table.count = -1;
  EXPECT_TRUE(ExchangeIndex(table).reaching(220).empty());
}

}  // namespace
}  // namespace zdx
