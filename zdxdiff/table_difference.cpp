/*
 * Compares two node tables and lists what changes from the old to the new. differenceOf() first
 * pairs the records through matchByName(), then walks the new table and tells a DifferenceBuilder
 * of each node added, removed or paired. The builder turns these into NodeChange entries in the
 * order of the calls and keeps the counts as it goes. A removed node is held back until a paired
 * node from further down the old table comes up, or until the new table ends.
 */
#include "zdxdiff/table_difference.h"

#include <cstddef>
#include <map>
#include <optional>

#include "coverage/node_exchanges.h"

namespace zdx {

namespace {

using Name = std::array<char, kNodeNameLength>;

const NodeRecord& recordAt(const NodeTable& table, int i) {
  return table.records[static_cast<std::size_t>(i)];
}

// For each new record, the old record of the same name and the same rank
// among its name; none where the old table has no such.
std::vector<std::optional<int>> matchByName(const NodeTable& oldTable, const NodeTable& newTable) {
  // Indexes go in by rising position, so an index's place in its list is the rank of that record
  // among its name.
  std::map<Name, std::vector<int>> oldByName;
  for (int i = 0; i < oldTable.count; ++i)
    oldByName[recordAt(oldTable, i).nodeName].push_back(i);
  std::map<Name, std::size_t> taken;
  std::vector<std::optional<int>> match(static_cast<std::size_t>(newTable.count));
  for (int j = 0; j < newTable.count; ++j) {
    const Name& name = recordAt(newTable, j).nodeName;
    const std::vector<int>& olds = oldByName[name];
    // A reference, so that the increment below is kept for the next node of the name. With old
    // records 2 and 5 of one name and three new ones, the first takes 2, the second 5 and the
    // third stays without a match.
    std::size_t& rank = taken[name];
    if (rank < olds.size())
      match[static_cast<std::size_t>(j)] = olds[rank++];
  }
  return match;
}

NodeChange changeOf(ChangeKind kind, const NodeRecord& record) {
  NodeChange change;
  change.kind = kind;
  change.name = record.nodeName;
  change.areaCode = record.areaCode;
  return change;
}

// Changes are appended and never sorted, so the caller must report nodes in the order wanted in
// the result. take() moves the result out and comes last.
class DifferenceBuilder {
 public:
  void added(const NodeRecord& record) {
    NodeChange change = changeOf(ChangeKind::kAdded, record);
    change.newValue = record.dialType;
    // Goes straight to push(), not through exchangesChanged(), so a node without exchanges is
    // still told as added.
    change.gained = exchangesOf(record.exchangeBits);
    ++difference_.added;
    push(std::move(change));
  }

  void removed(const NodeRecord& record) {
    NodeChange change = changeOf(ChangeKind::kRemoved, record);
    change.oldValue = record.dialType;
    change.lost = exchangesOf(record.exchangeBits);
    ++difference_.removed;
    push(std::move(change));
  }

  void compared(const NodeRecord& before, const NodeRecord& after) {
    // Size before this pair: a node counts once in changed however many entries it gives, up to
    // four when dial type and area code both differ.
    const std::size_t first = difference_.changes.size();
    if (before.dialType != after.dialType)
      valueChanged(ChangeKind::kDialType, after, before.dialType, after.dialType);
    if (before.areaCode != after.areaCode) {
      valueChanged(ChangeKind::kAreaCode, after, before.areaCode, after.areaCode);
      // Under another area code the same exchange is another one, so the bitmaps are not compared
      // here. With 220 in both and 303 becoming 720, this gives 303 losing 220, then 720 gaining
      // it; passing before is what puts the old code on the loss.
      exchangesChanged(before, {}, exchangesOf(before.exchangeBits));
      exchangesChanged(after, exchangesOf(after.exchangeBits), {});
    } else {
      ExchangeBitmap gained;
      ExchangeBitmap lost;
      for (std::size_t w = 0; w < gained.words.size(); ++w) {
        const std::uint16_t had = before.exchangeBits.words[w];
        const std::uint16_t has = after.exchangeBits.words[w];
        // With had 0110 and has 0011, gained is 0001 and lost 0100. The operands are widened to
        // int by ~ and &, so the cast brings the result back to 16 bits.
        gained.words[w] = static_cast<std::uint16_t>(has & ~had);
        lost.words[w] = static_cast<std::uint16_t>(had & ~has);
      }
      exchangesChanged(after, exchangesOf(gained), exchangesOf(lost));
    }
    if (difference_.changes.size() > first)
      ++difference_.changed;
  }

  TableDifference take() { return std::move(difference_); }

 private:
  void valueChanged(ChangeKind kind, const NodeRecord& record, std::int16_t from, std::int16_t to) {
    NodeChange change = changeOf(kind, record);
    change.oldValue = from;
    change.newValue = to;
    push(std::move(change));
  }

  void exchangesChanged(const NodeRecord& record, std::vector<int> gained, std::vector<int> lost) {
    // Without this return an unchanged pair would leave an empty entry, and same() would be false
    // for equal tables.
    if (gained.empty() && lost.empty())
      return;
    NodeChange change = changeOf(ChangeKind::kExchanges, record);
    change.gained = std::move(gained);
    change.lost = std::move(lost);
    push(std::move(change));
  }

  void push(NodeChange change) {
    // Sizes are read before the move below empties the lists.
    difference_.gainedExchanges += static_cast<long>(change.gained.size());
    difference_.lostExchanges += static_cast<long>(change.lost.size());
    difference_.changes.push_back(std::move(change));
  }

  TableDifference difference_;
};

}  // namespace

TableDifference differenceOf(const NodeTable& oldTable, const NodeTable& newTable) {
  const std::vector<std::optional<int>> match = matchByName(oldTable, newTable);
  std::vector<bool> matched(static_cast<std::size_t>(oldTable.count > 0 ? oldTable.count : 0));
  for (const std::optional<int>& old : match) {
    if (old)
      matched[static_cast<std::size_t>(*old)] = true;
  }
  DifferenceBuilder builder;
  int nextOld = 0;  // the old records before it are told
  // nextOld only moves forward. If old A, B becomes new B, A, then B passes over A in silence, as
  // A is matched, and A's own turn finds nothing left to do.
  const auto removedBefore = [&](int end) {
    for (; nextOld < end; ++nextOld) {
      if (!matched[static_cast<std::size_t>(nextOld)])
        builder.removed(recordAt(oldTable, nextOld));
    }
  };
  for (int j = 0; j < newTable.count; ++j) {
    const std::optional<int>& old = match[static_cast<std::size_t>(j)];
    // Removed nodes are not told here, so with old X, A and new N, A the order is N added, X
    // removed, then A compared.
    if (!old) {
      builder.added(recordAt(newTable, j));
      continue;
    }
    removedBefore(*old);
    builder.compared(recordAt(oldTable, *old), recordAt(newTable, j));
  }
  // Tells the removed nodes that stand after the furthest paired one, or all of them when nothing
  // was paired.
  removedBefore(oldTable.count);
  return builder.take();
}

}  // namespace zdx
