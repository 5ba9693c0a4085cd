// The edits of a list shown as a unified diff, as diff -u writes one: lines
// end at LF, each hunk with three lines of context.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "zdxlint/list_fixes.h"

namespace zdx {

// "--- NAME", "+++ NAME", then the hunks that edits (as orderedEdits returns
// them) make of list; empty when they change nothing.
std::string unifiedDiff(std::string_view name, std::string_view list,
                        std::span<const ListEdit> edits);

}  // namespace zdx
