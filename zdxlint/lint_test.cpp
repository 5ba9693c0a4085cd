/*
 * Runs the linter over lists held in memory and checks the findings it reports, their printed form
 * and the counts in its summary. Most tests go through lint(), which feeds the bytes to
 * lintExchangeList(), gathers what reaches the sink and formats it under the fixed name EXCH.LST.
 * The lists come from the fixture directory, the example list, random tables and literals in the
 * tests. A fixture is a .lst file with its wanted output beside it in a .expected file, compared
 * byte for byte.
 */
#include "zdxlint/lint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "list/exchange_list.h"
#include "list/list_writer.h"
#include "system/console.h"
#include "system/failure.h"
#include "system/memory_source.h"
#include "tests/support/list_fixtures.h"
#include "tests/support/random_table.h"
#include "tests/support/string_sink.h"

namespace zdx {
namespace {

namespace fs = std::filesystem;

// Keeps the findings in the order they are reported, which the fixture test then checks for
// ascending places.
class CollectingSink : public DiagnosticSink {
 public:
  void report(const Diagnostic& diagnostic) override { diagnostics.push_back(diagnostic); }
  std::vector<Diagnostic> diagnostics;
};

struct Linted {
  LintSummary summary;
  std::vector<Diagnostic> diagnostics;
  std::string printed;  // as zdxlint prints them, each line ending LF
};

// The list is only viewed, so it must live until the call returns; a temporary passed as the
// argument does.
Linted lint(std::string_view list, bool pedantic = false) {
  MemorySource source(list);
  CollectingSink sink;
  Linted linted;
  linted.summary = lintExchangeList(source, LintOptions{pedantic}, sink);
  linted.diagnostics = sink.diagnostics;
  for (const Diagnostic& diagnostic : sink.diagnostics)
    linted.printed += formatDiagnostic("EXCH.LST", diagnostic) + "\n";
  return linted;
}

// Binary mode keeps CR, LF and Ctrl-Z as they stand, since columns and line ends are under test. A
// file that cannot be opened gives an empty string, not a failure.
std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> fixtureLists() {
  std::vector<fs::path> lists;
  for (const fs::directory_entry& entry : fs::directory_iterator(ZDX_LINT_FIXTURES)) {
    if (entry.path().extension() == ".lst")
      lists.push_back(entry.path());
  }
  // directory_iterator promises no order; sorting keeps the runs and their traces alike.
  std::sort(lists.begin(), lists.end());
  return lists;
}

// The file name alone chooses the mode: a fixture that expects notes must start with "pedantic-".
bool isPedantic(const fs::path& list) {
  return list.filename().string().starts_with("pedantic-");
}

std::int64_t count(const std::vector<Diagnostic>& diagnostics, Severity severity) {
  return std::count_if(diagnostics.begin(), diagnostics.end(),
                       [severity](const Diagnostic& d) { return d.severity == severity; });
}

// What zdxlint prints for each fixture list, in file order, with the
// summary counting what was reported.
TEST(LintTest, EveryFixtureGivesItsExpectedDiagnostics) {
  const std::vector<fs::path> lists = fixtureLists();
  ASSERT_FALSE(lists.empty());
  for (const fs::path& list : lists) {
    SCOPED_TRACE(list.filename().string());
    fs::path expected = list;
    expected.replace_extension(".expected");
    // Checked first because a missing file would read as empty and pass for a list without
    // findings. The assertion ends the whole test, so later fixtures are not run.
    ASSERT_TRUE(fs::exists(expected));
    const Linted linted = lint(fileBytes(list), isPedantic(list));
    EXPECT_EQ(linted.printed, fileBytes(expected));
    // Two findings at one place are allowed: 1:7, 1:7, 2:1 passes, while 2:1 before 1:7 fails.
    EXPECT_TRUE(std::is_sorted(linted.diagnostics.begin(), linted.diagnostics.end(),
                               [](const Diagnostic& a, const Diagnostic& b) {
                                 return a.line != b.line ? a.line < b.line : a.column < b.column;
                               }));
    EXPECT_EQ(linted.summary.notes, count(linted.diagnostics, Severity::kNote));
    EXPECT_EQ(linted.summary.warnings, count(linted.diagnostics, Severity::kWarning));
    EXPECT_EQ(linted.summary.errors, count(linted.diagnostics, Severity::kError));
  }
}

// Replaces each CR LF pair by end and copies everything else, a lone CR or LF included: "a\r\nb"
// with "\n" gives "a\nb". At the last byte substr() yields one character, so nothing is read past
// the end.
std::string withLineEnds(std::string_view list, std::string_view end) {
  std::string changed;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list.substr(i, 2) == "\r\n") {
      changed += end;
      ++i;
    } else {
      changed += list[i];
    }
  }
  return changed;
}

// Lines and columns are counted alike whatever ends the lines.
TEST(LintTest, FixturesGiveTheSameDiagnosticsWithLfOrCrLineEnds) {
  for (const fs::path& list : fixtureLists()) {
    const std::string bytes = fileBytes(list);
    // The bytes after a Ctrl-Z are counted as they are; a CR CR LF is a
    // finding of its own.
    if (bytes.find(kListEndMark) != std::string::npos || bytes.find("\r\n") == std::string::npos ||
        bytes.find("\r\r\n") != std::string::npos)
      continue;
    SCOPED_TRACE(list.filename().string());
    const std::string expected = fileBytes(fs::path(list).replace_extension(".expected"));
    EXPECT_EQ(lint(withLineEnds(bytes, "\n"), isPedantic(list)).printed, expected);
    EXPECT_EQ(lint(withLineEnds(bytes, "\r"), isPedantic(list)).printed, expected);
  }
}

// The same list is linted in both modes: without pedantic its two notes are neither printed nor
// counted.
TEST(LintTest, NotesOnlyWhenPedantic) {
  const std::string list = fileBytes(fs::path(ZDX_LINT_FIXTURES) / "pedantic-fraction.lst");
  EXPECT_EQ(lint(list).printed, "");
  EXPECT_EQ(lint(list).summary.notes, 0);
  EXPECT_EQ(lint(list, true).summary.notes, 2);
}

// Pedantic, so that not even a note may be reported.
TEST(LintTest, TheExampleListIsClean) {
  const Linted linted = lint(fileBytes(ZDX_EXAMPLE_LIST), true);
  EXPECT_EQ(linted.printed, "");
  EXPECT_EQ(linted.summary.nodes, 13);
}

// One count too high in the example: the next node's header line is read as
// exchanges, and the finding says so at the count.
TEST(LintTest, ACountTooHighInTheExampleLosesTheNextNode) {
  std::string list = fileBytes(ZDX_EXAMPLE_LIST);
  // The 212 on the following line is part of the search, so that the count of the intended node is
  // found and not merely some line reading 7,20.
  const std::size_t count = list.find("\r\n7,20\r\n212\r\n");
  ASSERT_NE(count, std::string::npos);
  // Six bytes replace six, so no later line or column moves. With 21 wanted and 20 present, the
  // header of DCWAS is taken as the 21st field, which leaves 12 of the 13 nodes.
  list.replace(count, 6, "\r\n7,21");
  const Linted linted = lint(list);
  EXPECT_EQ(linted.printed,
            "EXCH.LST:19:1: warning: the header line of node 'DCWAS' (line 19) is read as fields "
            "of node 'NYNYO' (line 13), whose count of 21 is more than the 20 exchange fields "
            "before it; node 'DCWAS' is lost\n"
            "EXCH.LST:20:1: warning: node 'NYNYO' (line 13) has a count of 21 but more numbers "
            "follow; the 16 numbers from 7 on lines 20 to 22 are skipped\n");
  EXPECT_EQ(linted.summary.nodes, 12);
}

// Nodes are the header lines taken as nodes, dropped ones included, but not
// those read as another node's fields.
TEST(LintTest, CountsTheNodesTakenAndDropped) {
  struct Case {
    std::string list;
    std::int64_t nodes;
  };
  // In the last case the count is 2 but only 258 follows 201, so the line of NYNYO is used up as
  // fields of NJNEW and one node remains.
  const Case cases[] = {
      {"", 0},
      {"*NJNEW\r\n", 1},
      {testing::numberedNodes(76), 76},
      {testing::numberedNodes(80), 80},
      {"*NJNEW\r\n7 2 201 258\r\n*NYNYO\r\n7 1 212 267\r\n", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lint(c.list).summary.nodes, c.nodes) << c.list;
}

// A list that zdxlist writes from any table is read as it was meant.
TEST(LintTest, ListsWrittenFromRandomTablesHaveNoErrorAndNoCountWarning) {
  // The fixed seed repeats the same engine values on every run; the engine carries on from round
  // to round, so the rounds draw different values.
  std::mt19937 rng(20261220);
  for (int round = 0; round < 300; ++round) {
    const NodeTable table = testing::randomTable(rng);
    const ExchangeList list = listExchanges(table);
    // A node left out of the text would make the comparison with table.count below meaningless.
    ASSERT_TRUE(list.unlistable.empty());
    const Linted linted = lint(list.text);
    // A table without nodes is expected to give exactly one error; any other table gives none.
    EXPECT_EQ(linted.summary.errors, table.count == 0 ? 1 : 0) << linted.printed;
    EXPECT_EQ(linted.summary.nodes, table.count);
    // Looks for the wording of the count warning only, so other warnings may occur.
    EXPECT_EQ(linted.printed.find("has a count of"), std::string::npos) << linted.printed;
  }
}

class FailingSource : public ByteSource {
 public:
  std::size_t read(char*, std::size_t) override { throw Failure(FailureKind::kRead, "EXCH.LST"); }
};

// The Failure thrown by the source has to come out of lintExchangeList() with its kind unchanged,
// not end up as a finding.
TEST(LintTest, ASourceThatFailsIsAReadFailure) {
  FailingSource source;
  CollectingSink sink;
  try {
    lintExchangeList(source, {}, sink);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kRead);
  }
}

// Fields longer than the reader's buffer or its kept text are quoted as
// their first bytes stand, with their length.
TEST(LintTest, QuotesLongFieldsAsTheyStand) {
  // The lengths quoted below follow from these: 70000 for the word, and 70000 digits plus the 6
  // characters of the exponent, 70006, for the number. The word starts at column 5, after "220,".
  const std::string word(70000, 'x');
  const std::string digits = std::string(70000, '9') + "E99982";
  const Linted words = lint("*NJNEW\r\n7,3\r\n201\r\n220," + word + " 221\r\n");
  EXPECT_EQ(words.printed,
            "EXCH.LST:4:5: warning: field 'xxxxxxxxxxxxxxxxxxxxxxxx...' (70000 characters) of "
            "node 'NJNEW' (line 1) holds no number and is read as 0\n");
  const Linted number = lint("*NJNEW\r\n7,1\r\n201\r\n" + digits + "\r\n");
  EXPECT_EQ(number.printed,
            "EXCH.LST:4:1: error: field '999999999999999999999999...' (70006 characters) of "
            "node 'NJNEW' (line 1) is no valid number; zdxmake stops with a bad number on line "
            "4 and writes no data file\n");
}

// A finding at the list's end points at its last byte, never past it: the
// line end that closes the last line, if one does.
TEST(LintTest, TheListsEndIsItsLastByte) {
  struct Case {
    std::string list;
    std::string place;
  };
  // A CR LF counts as one line end, placed at its CR: "7 3 201 220 221" fills columns 1 to 15, so
  // the end is at 16. The empty list has no last byte and its finding no place.
  const Case cases[] = {
      {"*BZKOG\n ", "EXCH.LST:2:1: error"},
      {"*BZKOG\r\n7\r\n", "EXCH.LST:2:2: error"},
      {"*BZKOG\r\n7 3 201 220\r\n\r\n", "EXCH.LST:3:1: error"},
      {"*BZKOG\r\n7 3 201 220 221\r\n", "EXCH.LST:2:16: error"},
      {"*BZKOG\r", "EXCH.LST:1:7: error"},
      {"", "EXCH.LST: error"},
  };
  for (const Case& c : cases) {
    const Linted linted = lint(c.list);
    ASSERT_FALSE(linted.diagnostics.empty()) << c.list;
    // Only the last finding is compared, and only up to its severity; earlier findings and the
    // message are free.
    EXPECT_TRUE(formatDiagnostic("EXCH.LST", linted.diagnostics.back()).starts_with(c.place))
        << c.list << "\n"
        << linted.printed;
  }
}

TEST(LintTest, FormatsEverySeverity) {
  EXPECT_EQ(formatDiagnostic("EXCH.LST", {14, 3, Severity::kWarning, "a b"}),
            "EXCH.LST:14:3: warning: a b");
  EXPECT_EQ(formatDiagnostic("x", {1, 1, Severity::kNote, "n"}), "x:1:1: note: n");
  // The line number is above 2147483647, so it must not pass through a signed 32-bit integer on
  // its way to the text.
  EXPECT_EQ(formatDiagnostic("x", {3000000000, 70000, Severity::kError, "e"}),
            "x:3000000000:70000: error: e");
  EXPECT_EQ(formatDiagnostic("x", {0, 0, Severity::kError, "e"}), "x: error: e");
}

}  // namespace
}  // namespace zdx
