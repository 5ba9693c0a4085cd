// zdxlint --fix's reading of a list: the node structure as the list plainly
// writes it (every numeric field between a header line and the next, in
// groups of an area code and up to 15 exchanges), and the edits that make
// zdxmake read that.
//
// Safe fixes, after which zdxmake's data file holds what the list plainly
// says and nothing else changes in meaning:
//   - a node's count set to the exchanges written for it;
//   - a group of more than 15 exchanges split into groups of 15 under the
//     same area code (a field equal to the area code where a group of 15
//     ends is taken for the next group's area code);
//   - a number in another form ("979!", "229.", "325E0", "&H190") written as
//     plain digits;
//   - an exchange written twice in one node: the second dropped;
//   - empty fields among a node's exchanges dropped;
//   - a header line with blanks before its '*', or a header after a node's
//     last field on its line, put on a line of its own.
// Fixes that guess, only with FixOptions::unsafe:
//   - a range "220-229" written as its exchanges;
//   - text after a number ("250abc") cut to the number;
//   - a name that runs into its remark ("*SJ San Jose") re-spaced.
// A node whose fields hold anything else between its numbers (a word, a
// fraction, a tab inside a field, a line of text or a blank line, an
// exchange outside 200 to 999) has no structure to fix: only its numbers'
// forms are written plainly.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "system/byte_source.h"
#include "zdxlint/list_fixes.h"

namespace zdx {

struct FixOptions {
  bool unsafe = false;
};

struct PlannedFixes {
  std::vector<ListEdit> edits;  // as orderedEdits returns them
  std::int64_t fixes = 0;       // each fix once, however many edits it takes
};

// The list read a line at a time from source, up to its Ctrl-Z: only the
// line read and the fields of the node it stands in are held.
PlannedFixes planListFixes(ByteSource& source, const FixOptions& options);
PlannedFixes planListFixes(std::string_view list, const FixOptions& options);

}  // namespace zdx
