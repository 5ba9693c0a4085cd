// Turning a node table back into an exchange list that the list builder
// compiles into the same table: one node entry per record, in record order.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "coverage/node_remarks.h"
#include "coverage/node_table.h"

namespace zdx {

// Whether name can stand as characters 2 to 6 of a node header line and be
// read back as it is. A Ctrl-Z ends the list wherever it stands, and a CR or
// an LF ends the line.
bool nameFitsHeaderLine(const std::array<char, kNodeNameLength>& name);

struct ExchangeList {
  std::string text;             // the list, lines ending CR LF; empty if any record is unlistable
  std::vector<int> unlistable;  // indexes of the records whose names cannot stand, in order
};

// For each record 0 to count - 1: the header line (the mark, the name and
// the node's remark), the dial type and the
// count of exchanges, then groups of the area code and 15 exchanges, the last
// group holding the rest. A record without exchanges gets count 0 and one
// group of 15 zeros, which set no bit. A table of count 0 gives no text.
// A remark must hold no line end and no Ctrl-Z, as none read from a list does.
ExchangeList listExchanges(const NodeTable& table, const NodeRemarks& remarks = {});

}  // namespace zdx
