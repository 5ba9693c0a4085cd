// A node table as JSON, for programs: an array of the nodes in record order,
// each an object on a line of its own, lines ending LF:
//
//   [
//   {"name":"NODEA","dial_type":7,"area_code":303,"exchanges":[220,221],"remark":"  north side"},
//   {"name":"EMPTY","dial_type":10,"area_code":415,"exchanges":[],"remark":""}
//   ]
//
// A table of count 0 gives "[]". Exchanges are numbers in rising order; names
// and remarks (coverage/node_remarks.h) are written as coverage/json_name.h
// says.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "coverage/node_remarks.h"
#include "coverage/node_table.h"

namespace zdx {

// One record as the object above, without a line end.
std::string jsonNode(const NodeRecord& record, std::string_view remark = {});

std::string jsonOfNodes(const NodeTable& table, const NodeRemarks& remarks = {});

}  // namespace zdx
