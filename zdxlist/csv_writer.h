// A node table as CSV (RFC 4180), one row per exchange, for spreadsheets and
// scripts:
//
//   node,dial_type,area_code,exchange,remark    the header row, first
//   NODEA,7,303,220,  north side                one row per exchange, in rising order
//   EMPTY,10,415,,                              a node without exchanges: one row,
//                                               the exchange empty
//
// The remark is the node's (coverage/node_remarks.h), on each of its rows.
// Nodes come in record order. Every row ends CR LF. A name is written as
// coverage/csv_field.h says, and so is a remark. Numbers are decimal, negative ones with a minus
// sign.
#pragma once

#include <string>

#include "coverage/node_remarks.h"
#include "coverage/node_table.h"

namespace zdx {

// Records 0 to count - 1 as above; a table of count 0 gives the header row alone.
std::string csvOfNodes(const NodeTable& table, const NodeRemarks& remarks = {});

}  // namespace zdx
