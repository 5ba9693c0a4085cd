#include "zdxlint/unified_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zdx {
namespace {

std::string numbered(int from, int to) {
  std::string lines;
  for (int i = from; i <= to; ++i)
    lines += "line " + std::to_string(i) + "\n";
  return lines;
}

// Hunks as diff -u writes them: three lines of context, hunks apart when
// more than six unchanged lines part them, the new side's numbers shifted by
// the lines added before, and a last line without a line feed marked.
TEST(UnifiedDiffTest, HunksAsDiffWritesThem) {
  const std::string list = numbered(1, 20);
  auto at = [&](int line) { return list.find("line " + std::to_string(line) + "\n"); };
  const struct {
    const char* what;
    std::string list;
    std::vector<ListEdit> edits;
    std::string diff;
  } cases[] = {
      {"nothing", list, {}, ""},
      {"an edit that changes nothing", list, {{at(2), at(2) + 6, "line 2"}}, ""},
      {"one line",
       list,
       {{at(1), at(1) + 6, "LINE 1"}},
       "--- L\n+++ L\n@@ -1,4 +1,4 @@\n-line 1\n+LINE 1\n line 2\n line 3\n line 4\n"},
      {"two hunks, the first adding a line",
       list,
       {{at(5), at(5), "new\n"}, {at(18), at(18) + 1, ""}},
       "--- L\n+++ L\n@@ -2,6 +2,7 @@\n line 2\n line 3\n line 4\n+new\n line 5\n line 6\n line 7\n"
       "@@ -15,6 +16,6 @@\n line 15\n line 16\n line 17\n-line 18\n+ine 18\n line 19\n line 20\n"},
      {"edits six lines apart in one hunk",
       list,
       {{at(3), at(3) + 1, ""}, {at(10), at(10) + 1, ""}},
       "--- L\n+++ L\n@@ -1,13 +1,13 @@\n line 1\n line 2\n-line 3\n+ine 3\n line 4\n line 5\n"
       " line 6\n line 7\n line 8\n line 9\n-line 10\n+ine 10\n line 11\n line 12\n line 13\n"},
      {"no line feed at the end",
       "a\r\nb",
       {{3, 4, "c"}},
       "--- L\n+++ L\n@@ -1,2 +1,2 @@\n a\r\n-b\n\\ No newline at end of file\n+c\n"
       "\\ No newline at end of file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(unifiedDiff("L", c.list, c.edits), c.diff);
  }
}

}  // namespace
}  // namespace zdx
