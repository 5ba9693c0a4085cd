// The exchange list reader: turns the list into the node table, one record
// per node in list order.
//
// A node is a header line, "*" and the five characters of its name (more may
// follow and are not read), then free-form numeric fields: the dial type, the
// count of exchanges, and groups of an area code followed by up to
// kExchangesPerGroup exchanges (15 in every group but the last, whatever is
// left of the count in the last). Lines that are not header lines are skipped
// between nodes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "builder/list_input.h"
#include "coverage/byte_source.h"
#include "coverage/console.h"
#include "coverage/list_format.h"
#include "coverage/node_table.h"

namespace zdx {

// The value of the next field: the number at the start of its text, rounded
// halves to even; 0 for an empty field or one without a number. Throws
// Failure(kBadNumber) with the line the field starts on when the number does
// not convert or fit 16 bits, and Failure(kUnexpectedEnd) as readFieldText.
std::int16_t readListField(ListInput& list);

// Reads the list into table, which must be new, printing a progress line for
// each node. Returns at the end of the list, at its first format error (the
// list ends where a field is due; the node cut short is not counted) or at a
// header line found when kMaxNodes nodes are complete. Any other trouble is a
// Failure thrown through. The buffer's size changes nothing but the speed.
void readExchangeList(ByteSource& list, NodeTable& table, Console& console,
                      std::size_t bufferSize = kListBufferSize);

}  // namespace zdx
