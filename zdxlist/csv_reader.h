// zdxlist's own CSV (zdxlist/csv_writer.h) read back into a table, for
// --from=csv: RFC 4180 quoting, rows ending CR LF or LF, the header row
// first (the remark column may be left out, as older CSV had none).
//
// Rows of one node follow each other: a row begins a new node when its
// node, dial type, area code or remark differs from the row before, when its
// exchange is empty or lower than the one before, or when the row before
// had none; a row that repeats the exchange before it adds nothing. Names are the five bytes
// between the commas (or the quotes), 8-bit ones included, so a name comes back as csv_field.h
// wrote it.
#pragma once

#include <string_view>

#include "coverage/node_remarks.h"

namespace zdx {

// The table of bytes, name standing for them in a Failure's detail,
// "NAME:LINE: REASON" with the line the row starts on: Failure(kBadNumber)
// for a row that makes no node (a field that is no number of its column, a
// name not five bytes, a missing or extra field, more than kMaxNodes nodes,
// no header row) and Failure(kUnexpectedEnd) for a quoted field left open.
RemarkedTable tableOfCsv(std::string_view bytes, std::string_view name);

}  // namespace zdx
