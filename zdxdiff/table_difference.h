// What changes from one coverage table to another: nodes matched by name,
// the k-th node of a name in the old table with the k-th of that name in the
// new one. Remarks are no part of the coverage and are not compared.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "coverage/node_table.h"

namespace zdx {

enum class ChangeKind {
  kAdded,      // a node only the new table has
  kRemoved,    // a node only the old table has
  kDialType,   // oldValue to newValue
  kAreaCode,   // oldValue to newValue
  kExchanges,  // exchanges of areaCode gained and lost
};

struct NodeChange {
  ChangeKind kind = ChangeKind::kExchanges;
  std::array<char, kNodeNameLength> name{};
  // The node's, for kAdded and kRemoved; the exchanges' for kExchanges.
  std::int16_t areaCode = 0;
  // The dial types or area codes of kDialType and kAreaCode; the dial type
  // of the node added (newValue) or removed (oldValue).
  std::int16_t oldValue = 0;
  std::int16_t newValue = 0;
  // In rising order: those of a node added are gained, those of a node
  // removed lost. An area code changed loses every exchange of the old one
  // and gains every one of the new.
  std::vector<int> gained;
  std::vector<int> lost;
};

struct TableDifference {
  // In table order: the new table's, each node removed before the node that
  // follows it in the old table; a node's changes in the order of ChangeKind.
  std::vector<NodeChange> changes;
  int added = 0;
  int removed = 0;
  int changed = 0;  // nodes in both tables that changed
  long gainedExchanges = 0;
  long lostExchanges = 0;

  bool same() const { return changes.empty(); }
};

TableDifference differenceOf(const NodeTable& oldTable, const NodeTable& newTable);

}  // namespace zdx
