// zdxlist's own JSON (zdxlist/json_writer.h) read back into a table, for
// --from=json: an array of node objects, each with "name", "dial_type",
// "area_code" and "exchanges" (numbers from 200 to 999, in any order) and,
// if given, "remark"; other members are passed over. Names come back as the
// bytes coverage/json_name.h wrote; a remark as the UTF-8 of its characters.
#pragma once

#include <string_view>

#include "coverage/node_remarks.h"

namespace zdx {

// The table of bytes, name standing for them in a Failure's detail,
// "NAME:LINE: REASON", LINE where the node's object (or the text that is no
// JSON) starts: Failure(kBadNumber) for a node that is none (a member
// missing or of the wrong kind, a number out of its range, a name that is
// not five bytes, more than kMaxNodes nodes) or for text that is no JSON.
RemarkedTable tableOfJson(std::string_view bytes, std::string_view name);

}  // namespace zdx
