// zdxlint --fix held over random lists: on lists with the mistakes it fixes
// safely (fixable_list.h), zdxmake reads the fixed list as the list plainly
// says, zdxlint finds nothing in it, its remark lines stand byte for byte,
// and a second fix changes nothing; on lists with every mistake
// (random_list.h), the fixes stand in order and a second fix changes nothing.
//
// ZDX_LINT_FIX_CASES sets the number of lists of each kind (default 3000) and
// ZDX_LINT_FIX_SEED the first seed (default 1).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "coverage/node_table.h"
#include "list/exchange_list.h"
#include "system/memory_source.h"
#include "tests/support/fix_check.h"
#include "tests/support/fixable_list.h"
#include "tests/support/lint_promise.h"
#include "tests/support/obvious_reading.h"
#include "tests/support/random_list.h"

namespace zdx::testing {
namespace {

long fromEnvironment(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0' ? otherwise : std::strtol(value, nullptr, 10);
}

// The lines that are remarks: neither header lines nor lines of numbers.
std::vector<std::string> remarkLines(std::string_view list) {
  std::vector<std::string> remarks;
  for (std::string_view line : obvious_detail::listLines(list)) {
    const std::vector<obvious_detail::Field> fields = obvious_detail::fieldsOf(line).fields;
    if (!fields.empty() && !line.starts_with('*') && !fields[0].text.starts_with('*') &&
        obvious_detail::isRemark(fields))
      remarks.emplace_back(line);
  }
  return remarks;
}

TEST(LintFixPropertyTest, FixedListsSayWhatThePlainListSays) {
  const long cases = fromEnvironment("ZDX_LINT_FIX_CASES", 3000);
  const long firstSeed = fromEnvironment("ZDX_LINT_FIX_SEED", 1);
  int reported = 0;
  long mistakes = 0;
  for (long seed = firstSeed; seed < firstSeed + cases && reported < 5; ++seed) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const FixableList list = randomFixableList(rng);
    mistakes += list.mistakes;
    const std::optional<std::vector<ObviousNode>> meant = obviousReading(list.plain);
    ASSERT_TRUE(meant) << "seed " << seed << ": the plain list does not read plainly";
    const FixCheck fix = checkFix(list.written, {});
    NodeTable table;
    MemorySource source(fix.fixed);
    readExchangeList(source, table);
    const PromiseCheck lint = checkPromise(fix.fixed);
    std::string problem = fix.problem;
    if (problem.empty() && !tableHolds(table, *meant))
      problem = "zdxmake reads the fixed list otherwise than the plain list says";
    if (problem.empty() && !lint.findings.empty())
      problem = "zdxlint finds something in the fixed list";
    if (problem.empty() && remarkLines(fix.fixed) != remarkLines(list.written))
      problem = "a remark line changed";
    if (problem.empty())
      continue;
    ++reported;
    ADD_FAILURE() << "seed " << seed << ": " << problem << "\nwritten: \""
                  << promise_detail::escaped(list.written) << "\"\nfixed: \""
                  << promise_detail::escaped(fix.fixed) << "\"\nplain: \""
                  << promise_detail::escaped(list.plain) << "\"\n"
                  << describe(fix.fixed, lint);
  }
  // The lists hold the mistakes they are drawn for.
  if (reported == 0) {
    EXPECT_GT(mistakes, cases);
  }
}

TEST(LintFixPropertyTest, FixesOfAnyListStandInOrderAndSettle) {
  const long cases = fromEnvironment("ZDX_LINT_FIX_CASES", 3000);
  const long firstSeed = fromEnvironment("ZDX_LINT_FIX_SEED", 1);
  int reported = 0;
  for (long seed = firstSeed; seed < firstSeed + cases && reported < 5; ++seed) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const std::string list = randomList(rng);
    for (bool unsafe : {false, true}) {
      const FixCheck fix = checkFix(list, {unsafe});
      if (fix.problem.empty())
        continue;
      ++reported;
      ADD_FAILURE() << "seed " << seed << (unsafe ? " (unsafe)" : "") << ": " << fix.problem
                    << "\nlist: \"" << promise_detail::escaped(list) << "\"";
    }
  }
}

// A CR LF split by the reader's buffer is one line end: a node whose count
// misses the 15 exchanges of a 65 KB line, its CR the buffer's last byte,
// and the fix of the next node's count stands where it belongs.
TEST(LintFixPropertyTest, ALineEndAcrossTheReadBufferIsOne) {
  const std::string head = "*NODEA\r\n7 1 303";
  std::string line;
  for (int e = 220; e < 235; ++e)
    line += " " + std::string(4300, '0') + std::to_string(e);
  const std::size_t buffer = std::size_t{1} << 16;
  ASSERT_LT(head.size() + line.size(), buffer);
  line.insert(line.size() - 3, buffer - 1 - head.size() - line.size(), '0');
  const std::string list = head + line + "\r\n*NODEB\r\n7 2 303 220\r\n";
  ASSERT_EQ(list[buffer - 1], '\r');
  const FixCheck fix = checkFix(list, {});
  EXPECT_EQ(fix.problem, "");
  EXPECT_EQ(fix.fixed, "*NODEA\r\n7 15 303" + line + "\r\n*NODEB\r\n7 1 303 220\r\n");
}

}  // namespace
}  // namespace zdx::testing
