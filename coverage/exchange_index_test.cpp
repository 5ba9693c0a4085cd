#include "coverage/exchange_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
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
TEST(ExchangeIndexTest, NodesOfTheAreaCodeAndOfEachExchangeInTableOrder) {
  NodeTable table;
  table.count = kMaxNodes;
  for (int node = 0; node < kMaxNodes; ++node)
    table.records[static_cast<std::size_t>(node)] = makeNode(415, 7, "N");
  table.records[0] = makeNode(303, 7, "FIRST", {200, 215});
  table.records[63] = makeNode(303, 7, "LOW", {216, 999});
  table.records[64] = makeNode(303, 7, "HIGH", {215, 216});
  table.records[75] = makeNode(303, 7, "LAST", {999, 500});
  const ExchangeIndex index(table);

  EXPECT_EQ(members(index.nodesOf(303)), (std::vector<int>{0, 63, 64, 75}));
  EXPECT_EQ(members(index.nodesOf(415)).size(), static_cast<std::size_t>(kMaxNodes - 4));
  EXPECT_TRUE(index.nodesOf(201).empty());
  const struct {
    std::int16_t exchange;
    std::vector<int> nodes;
  } cases[] = {
      {200, {0}}, {215, {0, 64}}, {216, {63, 64}}, {500, {75}}, {999, {63, 75}}, {201, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(members(index.reaching(c.exchange)), c.nodes) << c.exchange;
  EXPECT_EQ(members(index.reaching(999) & index.nodesOf(303)), (std::vector<int>{63, 75}));
  EXPECT_TRUE((index.reaching(999) & index.nodesOf(415)).empty());
}

// A set whose nodes all stand past the 64th is not empty: here the area code
// is served by nodes 70 to 75 alone, and an exchange they reach is answered
// by them, not with "No".
TEST(ExchangeIndexTest, AreaCodeServedOnlyByNodesPastThe64th) {
  NodeTable table;
  table.count = kMaxNodes;
  for (int node = 0; node < kMaxNodes; ++node)
    table.records[static_cast<std::size_t>(node)] = makeNode(415, 7, "N", {220, 500});
  const std::vector<int> high = {70, 71, 72, 73, 74, 75};
  for (const int node : high)
    table.records[static_cast<std::size_t>(node)] = makeNode(303, 7, "HIGH", {220, 999});
  const ExchangeIndex index(table);

  const NodeSet nodes = index.nodesOf(303);
  EXPECT_FALSE(nodes.empty());
  EXPECT_EQ(members(nodes), high);
  for (const std::int16_t exchange : std::initializer_list<std::int16_t>{220, 999}) {
    const NodeSet reached = index.reaching(exchange) & nodes;
    EXPECT_FALSE(reached.empty()) << exchange;
    EXPECT_EQ(members(reached), high) << exchange;
  }
  EXPECT_TRUE((index.reaching(500) & nodes).empty());
  EXPECT_FALSE(index.reaching(500).empty());
}

// Records past the count are no part of the data, and a count below zero is
// an empty table.
TEST(ExchangeIndexTest, OnlyTheRecordsOfTheCountAreIndexed) {
  NodeTable table = testing::tableOf({makeNode(303, 7, "A", {220}), makeNode(303, 7, "B", {220})});
  table.count = 1;
  EXPECT_EQ(members(ExchangeIndex(table).nodesOf(303)), std::vector<int>{0});
  EXPECT_EQ(members(ExchangeIndex(table).reaching(220)), std::vector<int>{0});
  table.count = -1;
  EXPECT_TRUE(ExchangeIndex(table).nodesOf(303).empty());
  EXPECT_TRUE(ExchangeIndex(table).reaching(220).empty());
}

}  // namespace
}  // namespace zdx
