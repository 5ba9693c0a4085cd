// A node table as JSON, for programs: an array of the nodes in record order,
// each an object on a line of its own, lines ending LF:
//
//   [
//   {"name":"NODEA","dial_type":7,"area_code":303,"exchanges":[220,221]},
//   {"name":"EMPTY","dial_type":10,"area_code":415,"exchanges":[]}
//   ]
//
// A table of count 0 gives "[]". Exchanges are numbers in rising order. A
// name whose five bytes are UTF-8 is written as they are (control characters
// escaped as JSON requires); any other name is read as Latin-1, one character
// per byte, and written with \u00XX escapes, so the output is always valid
// JSON. A reader gets the bytes back: a name of five characters, none above
// U+00FF, is one byte per character; a shorter one is UTF-8.
#pragma once

#include <array>
#include <string>

#include "coverage/node_table.h"

namespace zdx {

// One record as the object above, without a line end.
std::string jsonNode(const NodeRecord& record);

std::string jsonOfNodes(const NodeTable& table);

}  // namespace zdx
