// The difference of two tables held to the plain set difference of their
// (area code, exchange) pairs, node by node, over random tables and their
// random edits; and a table against itself says nothing.
#include "zdxdiff/table_difference.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>

#include "tests/support/random_table.h"
#include "zdxdiff/difference_writer.h"

namespace zdx {
namespace {

using Name = std::array<char, kNodeNameLength>;
using Pairs = std::set<std::pair<int, int>>;  // (area code, exchange)

// Asks for one exchange at a time instead of combining bitmap words as differenceOf() does, so
// that a slip in the word arithmetic shows up as a mismatch.
Pairs pairsOf(const NodeRecord& record) {
  Pairs pairs;
  for (int e = kFirstExchange; e <= kLastExchange; ++e) {
    if (hasExchange(record.exchangeBits, static_cast<std::int16_t>(e)))
      pairs.insert({record.areaCode, e});
  }
  return pairs;
}

// A node's pairs keyed by its name and rank among its name.
std::map<std::pair<Name, int>, Pairs> pairsByNode(const NodeTable& table) {
  std::map<std::pair<Name, int>, Pairs> nodes;
  std::map<Name, int> ranks;
  for (int i = 0; i < table.count; ++i) {
    const NodeRecord& record = table.records[static_cast<std::size_t>(i)];
    // The first node of a name gets rank 0, the next 1, in table order, which is the rule
    // differenceOf() pairs nodes by.
    nodes[{record.nodeName, ranks[record.nodeName]++}] = pairsOf(record);
  }
  return nodes;
}

// New from old: nodes dropped, added, renamed to a twin, their fields and
// exchanges changed.
NodeTable edited(const NodeTable& old, std::mt19937& rng) {
  auto uniform = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  NodeTable table;
  for (int i = 0; i < old.count && table.count < kMaxNodes; ++i) {
    NodeRecord record = old.records[static_cast<std::size_t>(i)];
    // One draw in ten for each case: 4 and 5 share the exchange edit, and 7 to 9 leave the record
    // as it is. The continue in case 0 belongs to the for loop, so the record is never stored.
    switch (uniform(0, 9)) {
      case 0:
        continue;  // removed
      case 1:
        record = testing::randomRecord(rng);
        break;
      case 2:
        // The step may be 0, which leaves the area code unchanged.
        record.areaCode = static_cast<std::int16_t>(record.areaCode + uniform(-1, 1));
        break;
      case 3:
        record.dialType = static_cast<std::int16_t>(uniform(-32768, 32767));
        break;
      case 4:
      case 5:
        // The count is drawn once, when the loop starts. Each step flips a bit, so exchanges are
        // both gained and lost, and one drawn twice is back where it began.
        for (int k = uniform(1, 30); k > 0; --k) {
          const auto e = static_cast<std::int16_t>(uniform(kFirstExchange, kLastExchange));
          const ExchangeBit bit = exchangeBit(e);
          record.exchangeBits.words[static_cast<std::size_t>(bit.word)] ^= bit.mask;
        }
        break;
      case 6:
        // The first record has none before it. The name comes from the old table, not from the
        // edited one, and the extra twin shifts the ranks of later nodes of that name.
        if (i > 0)
          record.nodeName = old.records[static_cast<std::size_t>(i - 1)].nodeName;
        break;
      default:
        break;
    }
    table.records[static_cast<std::size_t>(table.count++)] = record;
  }
  return table;
}

// Per name, the (area code, exchange) pairs gained and lost, counted.
using Tally =
    std::map<Name,
             std::pair<std::multiset<std::pair<int, int>>, std::multiset<std::pair<int, int>>>>;

TEST(TableDifferenceTest, GainsAndLossesAreTheSetDifferenceNodeByNode) {
  // The seed is fixed, so a failing round can be met again with the same standard library.
  std::mt19937 rng(2027);
  for (int round = 0; round < 500; ++round) {
    NodeTable before = testing::randomTable(rng);
    // Names shared by several nodes, matched in their order.
    for (int i = 1; i < before.count; ++i) {
      // About one node in three takes the name before it, which may itself be a copy, so three or
      // more in a row can share a name.
      if (std::uniform_int_distribution<int>(0, 2)(rng) == 0)
        before.records[static_cast<std::size_t>(i)].nodeName =
            before.records[static_cast<std::size_t>(i - 1)].nodeName;
    }
    // Every tenth round compares a table with an equal copy, for the same() check at the end.
    const NodeTable after = round % 10 == 0 ? before : edited(before, rng);
    auto now = pairsByNode(after);
    auto had = pairsByNode(before);
    Tally want;
    int added = 0;
    int removed = 0;
    for (const auto& [node, pairs] : now) {
      added += had.count(node) ? 0 : 1;
      const Pairs old = had.count(node) ? had[node] : Pairs{};
      // set_difference needs sorted ranges, which std::set gives. The results go into multisets
      // because nodes of one name share an entry: two of them losing the same pair must count
      // twice.
      std::set_difference(pairs.begin(), pairs.end(), old.begin(), old.end(),
                          std::inserter(want[node.first].first, want[node.first].first.end()));
      std::set_difference(old.begin(), old.end(), pairs.begin(), pairs.end(),
                          std::inserter(want[node.first].second, want[node.first].second.end()));
    }
    for (const auto& [node, pairs] : had) {
      // Nodes in both tables were settled in the loop above; only those missing from the new one
      // lose everything here.
      if (!now.count(node)) {
        ++removed;
        want[node.first].second.insert(pairs.begin(), pairs.end());
      }
    }
    // The lookups above create an entry even for a name with no gain or loss, while got has
    // entries only for real exchanges, so the empty ones must go before the two are compared.
    std::erase_if(want, [](const auto& entry) {
      return entry.second.first.empty() && entry.second.second.empty();
    });

    const TableDifference difference = differenceOf(before, after);
    Tally got;
    // Each exchange is paired with the area code of its own change, so a loss filed under the new
    // code instead of the old one would fail. Dial type and area code entries have empty lists and
    // add nothing.
    for (const NodeChange& change : difference.changes) {
      for (int e : change.gained)
        got[change.name].first.insert({change.areaCode, e});
      for (int e : change.lost)
        got[change.name].second.insert({change.areaCode, e});
    }
    ASSERT_EQ(got, want) << "round " << round;
    // A node added or removed without exchanges leaves no trace in the tallies, so the counts are
    // checked on their own.
    ASSERT_EQ(difference.added, added) << round;
    ASSERT_EQ(difference.removed, removed) << round;
    if (round % 10 == 0) {
      ASSERT_TRUE(difference.same()) << round;
    }
  }
}

TEST(TableDifferenceTest, ExchangesAreWrittenAsRanges) {
  EXPECT_EQ(exchangeRanges({392, 393, 394, 399, 451}, {220, 999}), "+392-394 +399 +451 -220 -999");
  // Two neighbours already make a range, and with nothing gained the text starts without a space.
  EXPECT_EQ(exchangeRanges({}, {200, 201}), "-200-201");
  EXPECT_EQ(exchangeRanges({}, {}), "");
}

}  // namespace
}  // namespace zdx
