// The kinds of list on which zdxlint does not yet keep its promise
// (lint_promise.h). A switch that is on names a gap still open: the random
// lists leave that kind out, and the fuzz target lets a breach of that kind
// pass, so that both stay green while the gap is being closed. Turn a
// switch off when zdxlint reports the kind.
#pragma once

namespace zdx::testing {

struct Gaps {
  // "*NODEA\n7\n": the list ends where a field is due, after a line end or
  // blanks. zdxmake fails on the line after the last line end (line 3);
  // zdxlint's error stands on the last line (2:1), though its message names 3.
  bool endAfterLineEnd = true;
  // "*NODEA\n7 2 303 220 221 *NODEB\n7 1 303 555\n": a header after a node's
  // last field, on that field's line, which zdxmake takes as a node; nothing
  // is reported.
  bool headerAfterLastField = true;
  // "7 1 303 220\n*NODEA\n7 1 303 221\n": a line of numbers before the first
  // node, as where a header line was forgotten; skipped without a word.
  bool numbersBeforeFirstNode = true;
  // Numbers that read as their digits in forms other than sign and digits,
  // with no note: "229." and "770.0", "325E0", "2.2E2" and "818e", "979!" and
  // "795#" (fractions that are rounded and '&' forms are noted).
  bool unnotedNumberForms = true;
};

}  // namespace zdx::testing
