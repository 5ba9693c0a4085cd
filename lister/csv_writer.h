// A node table as CSV (RFC 4180), one row per exchange, for spreadsheets and
// scripts:
//
//   node,dial_type,area_code,exchange     the header row, first
//   NODEA,7,303,220                       one row per exchange, in rising order
//   EMPTY,10,415,                         a node without exchanges: one row,
//                                         the exchange empty
//
// Nodes come in record order. Every row ends CR LF. A name is written as its
// five bytes, 8-bit ones included, untranslated; it is quoted, with each
// double quote doubled, when it holds a comma, a double quote, a CR or an LF
// (as RFC 4180 requires), and also when it begins or ends with a blank or a
// tab, which readers that trim unquoted fields would lose. Numbers are
// decimal, negative ones with a minus sign.
#pragma once

#include <array>
#include <string>

#include "coverage/node_table.h"

namespace zdx {

// The name as one CSV field.
std::string csvField(const std::array<char, kNodeNameLength>& name);

// Records 0 to count - 1 as above; a table of count 0 gives the header row alone.
std::string csvOfNodes(const NodeTable& table);

}  // namespace zdx
