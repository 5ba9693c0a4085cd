// What zdxlint --fix promises on any list: its edits stand in order within
// the list, the list they make is made again by no further fix, and the
// diff shows a change exactly when there is one. The property test and the
// fuzz target share it.
#pragma once

#include <string>
#include <string_view>

#include "zdxlint/fix_planner.h"
#include "zdxlint/list_fixes.h"
#include "zdxlint/unified_diff.h"

namespace zdx::testing {

// The fixed list, and what is wrong with the fixes (empty: nothing).
struct FixCheck {
  std::string fixed;
  std::string problem;
};

inline FixCheck checkFix(std::string_view list, const FixOptions& options) {
  FixCheck check;
  const PlannedFixes planned = planListFixes(list, options);
  std::size_t at = 0;
  for (const ListEdit& edit : planned.edits) {
    if (edit.start < at || edit.end < edit.start || edit.end > list.size()) {
      check.problem = "edits out of order or out of the list";
      return check;
    }
    at = edit.end;
  }
  check.fixed = applyEdits(list, planned.edits);
  if (unifiedDiff("EXCH.LST", list, planned.edits).empty() != (check.fixed == list))
    check.problem = "the diff does not show the change";
  else if (!planListFixes(check.fixed, options).edits.empty())
    check.problem = "a second fix changes the list again: " +
                    unifiedDiff("EXCH.LST", check.fixed, planListFixes(check.fixed, options).edits);
  return check;
}

}  // namespace zdx::testing
