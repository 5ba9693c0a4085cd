// The remark of each node of a table read from a list: the rest of its
// header line after the name (usually the city), one per record in record
// order. A data file has no room for remarks: a table read from one has
// none, and each of its nodes' remarks reads as empty.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "coverage/node_table.h"

namespace zdx {

using NodeRemarks = std::vector<std::string>;

inline std::string_view remarkOf(const NodeRemarks& remarks, int record) {
  const auto at = static_cast<std::size_t>(record);
  return at < remarks.size() ? std::string_view(remarks[at]) : std::string_view();
}

// A node table with the remarks of its nodes, as a table is read from any form.
struct RemarkedTable {
  NodeTable table;
  NodeRemarks remarks;
};

}  // namespace zdx
