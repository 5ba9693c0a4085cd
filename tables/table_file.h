// A coverage table read from a file in either of its forms, a data file or
// an exchange list, for the programs that take both (zdxdiff, zdxlist). A
// list is read as zdxmake reads it, and nothing is written.
#pragma once

#include <string>
#include <string_view>

#include "coverage/node_remarks.h"
#include "system/byte_source.h"

namespace zdx {

enum class TableForm { kDataFile, kList };

// A data file when the first two bytes give a count from 0 to kMaxNodes and
// the size is that of so many records; else a list (no text has a zero
// second byte).
TableForm formOf(std::string_view bytes);

// Every byte of source.
std::string allBytes(ByteSource& source);

// The table a data file of exactly its size holds; no remarks.
RemarkedTable tableOfDataFile(std::string_view bytes);

// The table zdxmake would write for the list, with its nodes' remarks; name
// stands for it in a Failure's detail. Throws Failure(kBadNumber) or
// Failure(kUnexpectedEnd) where zdxmake fails ("NAME:LINE: ..."), and
// Failure(kUnexpectedEnd, "NAME: holds no complete node") where zdxmake
// writes nothing.
RemarkedTable tableOfList(std::string_view bytes, std::string_view name);

// As formOf tells.
RemarkedTable tableOfEitherForm(std::string_view bytes, std::string_view name);

}  // namespace zdx
