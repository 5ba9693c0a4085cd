/*
 * Sorts the edits of a list and makes them in one forward pass, copying the bytes between them.
 * applyEdits relies on orderedEdits for order and freedom from overlap, as edit.start - at would
 * wrap otherwise.
 */
#include "zdxlint/list_fixes.h"

#include <algorithm>
#include <utility>

namespace zdx {

std::vector<ListEdit> orderedEdits(std::vector<ListEdit> edits) {
  std::stable_sort(edits.begin(), edits.end(), [](const ListEdit& a, const ListEdit& b) {
    return a.start != b.start ? a.start < b.start : a.end < b.end;
  });
  std::vector<ListEdit> ordered;
  for (ListEdit& edit : edits) {
    // Edits that merely meet are both kept; deletions [2,5) and [4,9) become [2,9).
    if (!ordered.empty() && edit.start < ordered.back().end) {
      ListEdit& last = ordered.back();
      if (last.replacement.empty() && edit.replacement.empty())
        last.end = std::max(last.end, edit.end);
      continue;
    }
    ordered.push_back(std::move(edit));
  }
  return ordered;
}

std::string applyEdits(std::string_view list, std::span<const ListEdit> edits) {
  std::string fixed;
  fixed.reserve(list.size());
  std::size_t at = 0;
  for (const ListEdit& edit : edits) {
    fixed.append(list.substr(at, edit.start - at));
    fixed += edit.replacement;
    at = edit.end;
  }
  fixed.append(list.substr(at));
  return fixed;
}

}  // namespace zdx
