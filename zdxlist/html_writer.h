// A node table as one self-contained HTML page, the coverage map: a
// summary, an index of the area codes, the table of nodes, each numbered, and
// a grid of the 800 exchanges of each area code (8 rows of 100, labelled by
// their first exchange and by the last two digits), each cell coloured by how
// many nodes reach it and titled with their numbers, so that a name is
// written once however many cells it reaches. The search, which looks up the answers
// written here by zdxseek's rule (coverage/reaching_nodes.h), the cells'
// names in full, the keyboard and the marking of a node's exchanges are the
// script's (zdxlist/html_page.h). Everything the page shows is in its HTML,
// so it reads and prints without the script.
//
// Names are text: UTF-8 or, failing that, Latin-1 (coverage/name_text.h),
// their control characters shown as the symbols for them (U+2400 to U+2421)
// and any other character that HTML does not take as U+FFFD.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "coverage/node_remarks.h"
#include "coverage/node_table.h"

namespace zdx {

// What the page says of the data file it shows.
struct PageSource {
  std::string name;                     // as given, or as found
  std::optional<std::time_t> modified;  // none when the file has no date (a pipe)
};

// A node's remark, its blanks at either end left out, stands beside its
// name in the node table and, in parentheses, in the cells' names that the
// script makes.
std::string htmlOfNodes(const NodeTable& table, const PageSource& source,
                        const NodeRemarks& remarks = {});

// Bytes as they stand in the page's text or a quoted attribute, by the rule above.
std::string htmlText(std::string_view bytes);

// "2026-12-21T08:11:13Z".
std::string isoUtc(std::time_t time);

}  // namespace zdx
