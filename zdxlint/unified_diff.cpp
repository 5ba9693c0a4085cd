/*
 * Turns ordered edits into diff hunks without building the whole new list. Edits whose lines lie
 * close together are gathered into one hunk, its old bytes are taken from the list, and its new
 * bytes are made by replaying those edits. Both sides are then split into lines and compared by
 * appendHunkLines. A running line shift carries from hunk to hunk, so hunks must be made in list
 * order.
 */
#include "zdxlint/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace zdx {

namespace {

constexpr std::size_t kContext = 3;
// Past this many line pairs a hunk is shown as its old lines, then its new.
constexpr std::size_t kMostPairs = std::size_t{1} << 22;

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, next - start));
    start = next;
  }
  return lines;
}

// The line brings its own line feed; a line without one gets a line feed and the marker, so the
// next line still starts afresh.
void appendLine(std::string& out, char mark, std::string_view line) {
  out += mark;
  out += line;
  if (!line.ends_with('\n'))
    out += "\n\\ No newline at end of file\n";
}

// The lines of one hunk, old against new, through their longest common run.
void appendHunkLines(std::string& out, const std::vector<std::string_view>& before,
                     const std::vector<std::string_view>& after) {
  const std::size_t n = before.size();
  const std::size_t m = after.size();
  // Keeps the table below bounded: 2048 lines against 2048 are still compared, 2049 against 2048
  // are not.
  if (n * m > kMostPairs) {
    for (std::string_view line : before)
      appendLine(out, '-', line);
    for (std::string_view line : after)
      appendLine(out, '+', line);
    return;
  }
  // at(i, j) is the most lines that before from i and after from j have in common, in order. It is
  // filled from the end, and the extra row and column stay 0 for an exhausted side.
  std::vector<std::size_t> common((n + 1) * (m + 1), 0);
  auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return common[i * (m + 1) + j]; };
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;)
      at(i, j) =
          before[i] == after[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  }
  std::size_t i = 0;
  std::size_t j = 0;
  // Follows the table from the start; on a tie the old line goes first, so a replaced line shows
  // as - and then +.
  while (i < n || j < m) {
    if (i < n && j < m && before[i] == after[j]) {
      appendLine(out, ' ', before[i++]);
      ++j;
    } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
      appendLine(out, '-', before[i++]);
    } else {
      appendLine(out, '+', after[j++]);
    }
  }
}

}  // namespace

std::string unifiedDiff(std::string_view name, std::string_view list,
                        std::span<const ListEdit> edits) {
  if (edits.empty())
    return {};
  // The start of every line, and one past the last.
  std::vector<std::size_t> starts;
  for (std::size_t start = 0; start < list.size();) {
    starts.push_back(start);
    const std::size_t end = list.find('\n', start);
    start = end == std::string_view::npos ? list.size() : end + 1;
  }
  // Lets starts[lineCount] serve as the end of the last line.
  starts.push_back(list.size());
  const std::size_t lineCount = starts.size() - 1;
  auto lineOf = [&](std::size_t offset) {
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, offset);
    return static_cast<std::size_t>(after - starts.begin()) - (after == starts.begin() ? 0 : 1);
  };
  std::string out;
  std::ptrdiff_t shift = 0;  // lines the hunks before have added
  for (std::size_t first = 0; first < edits.size();) {
    // The edits of one hunk: those whose lines lie within twice the context.
    // An edit touches the lines [from, to); an insertion at a line's start
    // touches none.
    auto touched = [&](const ListEdit& edit) {
      const std::size_t from = lineOf(edit.start);
      if (edit.end > edit.start)
        return std::pair{from, lineOf(edit.end - 1) + 1};
      return std::pair{from, edit.start == starts[from] ? from : from + 1};
    };
    auto [from, to] = touched(edits[first]);
    std::size_t last = first + 1;
    while (last < edits.size() && touched(edits[last]).first <= to + 2 * kContext) {
      to = std::max(to, touched(edits[last]).second);
      ++last;
    }
    const std::size_t begin = from > kContext ? from - kContext : 0;
    const std::size_t end = std::min(lineCount, to + kContext);
    const std::size_t byteBegin = starts[begin];
    const std::size_t byteEnd = starts[end];
    std::string changed;
    std::size_t at = byteBegin;
    for (std::size_t k = first; k < last; ++k) {
      changed.append(list.substr(at, edits[k].start - at));
      changed += edits[k].replacement;
      at = edits[k].end;
    }
    changed.append(list.substr(at, byteEnd - at));
    const std::vector<std::string_view> before =
        linesOf(list.substr(byteBegin, byteEnd - byteBegin));
    const std::vector<std::string_view> after = linesOf(changed);
    // Moved on before the test below, whose continue would otherwise repeat the same edits
    // forever.
    first = last;
    if (before == after)
      continue;
    // Written with the first hunk that differs, so edits that change nothing leave the result
    // empty.
    if (out.empty()) {
      out += "--- " + std::string(name) + "\n";
      out += "+++ " + std::string(name) + "\n";
    }
    // start counts from 0. A count of 1 is left out, and an empty side names the line before it: a
    // line put into an empty list gives -0,0 +1.
    auto range = [](std::size_t start, std::size_t count) {
      return std::to_string(count == 0 ? start : start + 1) +
             (count == 1 ? std::string() : "," + std::to_string(count));
    };
    const auto newBegin = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(begin) + shift);
    out += "@@ -" + range(begin, before.size()) + " +" + range(newBegin, after.size()) + " @@\n";
    appendHunkLines(out, before, after);
    shift += static_cast<std::ptrdiff_t>(after.size()) - static_cast<std::ptrdiff_t>(before.size());
  }
  return out;
}

}  // namespace zdx
