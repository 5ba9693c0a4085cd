/*
 * Runs readListShowingProgress over lists held in memory and compares, byte for byte, what reaches
 * the console and the warning sink. The first test reads with no warning sink and checks the
 * console alone. The second reads each list twice at several buffer sizes, with and without a
 * warning sink, so that neither the buffer nor the warnings can change the result. The last covers
 * a header whose name holds a field separator.
 */
#include "zdxmake/list_progress.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "system/console.h"
#include "system/memory_source.h"
#include "tests/support/list_fixtures.h"
#include "tests/support/string_sink.h"

namespace zdx {
namespace {

// The reading loop's, around the room that plain fields need.
const std::size_t kLoopBufferSizes[] = {1, 5, 6, 7, 8, 11, 16, kListBufferSize};

// Console lines end in CR LF, while the warnings expected further down end in a bare LF.
std::string progress(std::string_view name) {
  return "Processing node:  " + std::string(name) + "\r\n";
}

const std::string kFormatError = "Input file format error; Data may be incomplete\r\n";

// The names are numbered from 0, as the expected output of a list of 77 nodes needs them: 76
// progress lines and none for the node past the limit.
std::string firstNodes() {
  std::string lines;
  for (int i = 0; i < kMaxNodes; ++i)
    lines += progress(testing::numberedName(i));
  return lines;
}

// A line for each node, and one for each end the reading comes to.
TEST(ListProgressTest, PrintsALineForEachNodeAndEachEnd) {
  const struct {
    const char* what;
    // In the third list NODEB's count of 2 is followed by one exchange, 221, so the list ends
    // while the second is still due. NODEB has its progress line by then, and the format error
    // comes after it.
    std::string list;
    std::string output;
  } cases[] = {
      {"no node", "remark\r\n", ""},
      {"two nodes", "*NODEA x\r\n7 1 303 220\r\n*NODEB\r\n7 1 303 221\r\n",
       progress("NODEA") + progress("NODEB")},
      {"the end inside a node", "*NODEA\r\n7 1 303 220\r\n*NODEB\r\n7 2 303 221\r\n",
       progress("NODEA") + progress("NODEB") + kFormatError},
      {"more than 76 nodes", testing::numberedNodes(77),
       firstNodes() + "Input file holds more than 76 nodes; Data may be incomplete\r\n"},
  };
  for (const auto& c : cases) {
    MemorySource source(c.list);
    NodeTable table;
    StringSink out;
    Console console(out);
    // The report keeps its null warnings sink, so the last two cases raise warnings that are
    // printed nowhere.
    ListReport report;
    readListShowingProgress(source, table, console, report);
    EXPECT_EQ(out.bytes(), c.output) << c.what;
  }
}

// What zdxmake's reading of a list tells beside the console.
struct Reported {
  std::string output;
  std::string warnings;
  bool warned;
};

// Runs one reading with a warning sink attached. Console and warnings go to separate sinks, so
// their order relative to each other is not checked here.
Reported readReporting(std::string_view bytes, std::size_t size, std::string_view name) {
  MemorySource source(bytes);
  NodeTable table;
  StringSink out, warnings;
  Console console(out);
  ListReport report;
  // The warnings begin with this name, not with the default that ListReport starts with.
  report.name = name;
  report.warnings = &warnings;
  readListShowingProgress(source, table, console, report, size);
  return {out.bytes(), warnings.bytes(), report.warned};
}

// Exactly one full group of exchanges. After a count of 16 it leaves one exchange for a second
// group, whose area code is due just where the next header stands.
const std::string kFifteen = "220 221 222 223 224 225 226 227 228 229 230 231 232 233 234";

// A header line where a field is due, and the list's end inside a node: one
// warning each, through every buffer, the console's lines as without them.
TEST(ListProgressTest, WarnsOfEachNodeTheDataFileLoses) {
  const struct {
    const char* what;
    std::string list;
    std::string warnings;
  } cases[] = {
      {"a header read as an exchange of a count too high",
       "*WAOLY\r\n7,3\r\n303\r\n220\r\n*ORPDX north\r\n10 1 415 555\r\n",
       "zdxmake: EXCH.LST:5: warning: the header of node 'ORPDX' is read as exchange fields of "
       "node 'WAOLY' (line 1), whose count is too high\n"},
      {"a header read as an area code, and the end inside the node",
       "*NODEA\r\n7 16 303 " + kFifteen + "\r\n*NODEB\r\n",
       "zdxmake: EXCH.LST:3: warning: the header of node 'NODEB' is read as exchange fields of "
       "node 'NODEA' (line 1), whose count is too high\n"
       "zdxmake: EXCH.LST:3: warning: the list ends inside node 'NODEA' (line 1), which is not "
       "written\n"},
      {"a header read as the dial type, and the end inside the node",
       "*NODEA\r\n*NODEB\r\n7 1 303 220\r\n",
       "zdxmake: EXCH.LST:2: warning: the header of node 'NODEB' is read as fields of node 'NODEA' "
       "(line 1), which has no fields of its own\n"
       "zdxmake: EXCH.LST:3: warning: the list ends inside node 'NODEA' (line 1), which is not "
       "written\n"},
      {"a header read as the count", "*NODEA\r\n7\r\n*NODEB\r\n10 1 415 555\r\n",
       "zdxmake: EXCH.LST:3: warning: the header of node 'NODEB' is read as fields of node 'NODEA' "
       "(line 1), which has no count of its own\n"
       "zdxmake: EXCH.LST:4: warning: the list ends inside node 'NODEA' (line 1), which is not "
       "written\n"},
      {"a header read in the group of a count of 0",
       "*NODEA\r\n7 0 303 220\r\n*NODEB\r\n7 1 303 " + kFifteen + "\r\n",
       "zdxmake: EXCH.LST:3: warning: the header of node 'NODEB' is read as exchange fields of "
       "node 'NODEA' (line 1), whose count of 0 still reads one group of 15\n"},
      {"two headers read by one node",
       "*NODEA\r\n7 9 303 220\r\n*NODEB\r\n7 1\r\n*NODEC x\r\n7 1 303 221\r\n",
       "zdxmake: EXCH.LST:3: warning: the header of node 'NODEB' is read as exchange fields of "
       "node 'NODEA' (line 1), whose count is too high\n"
       "zdxmake: EXCH.LST:5: warning: the header of node 'NODEC' is read as exchange fields of "
       "node 'NODEA' (line 1), whose count is too high\n"},
      {"names as they stand, holding the words that stand for values",
       "*MMMMM\r\n7 3 303 220\r\n*LINE\t\r\n*COUNT\r\n",
       "zdxmake: EXCH.LST:3: warning: the header of node 'LINE\\t' is read as exchange fields of "
       "node 'MMMMM' (line 1), whose count is too high\n"
       "zdxmake: EXCH.LST:4: warning: the header of node 'COUNT' is read as exchange fields of "
       "node 'MMMMM' (line 1), whose count is too high\n"},
      {"no header: too short, after blanks, not first on its line",
       "*NODEA\r\n7 4 303 220,*NODEX\r\n*ABC\r\n  *NODEB\r\n*NODEC\r\n",
       "zdxmake: EXCH.LST:5: warning: the list ends inside node 'NODEC' (line 5), which is not "
       "written\n"},
      {"the end inside a node, on its last line", "*NODEA\r\n7 1 303 220\r\n*NODEB\r\n7 2 303 220",
       "zdxmake: EXCH.LST:4: warning: the list ends inside node 'NODEB' (line 3), which is not "
       "written\n"},
      {"the end inside a node after a line end, which starts no line",
       "*NODEA\r\n7 1 303 220\r\n*NODEB\r\n7 2 303 220\r\n",
       "zdxmake: EXCH.LST:4: warning: the list ends inside node 'NODEB' (line 3), which is not "
       "written\n"},
      {"the end at a Ctrl-Z after a line end", "*NODEB\n7 2 303 220\n\x1A*NODEC\n",
       "zdxmake: EXCH.LST:2: warning: the list ends inside node 'NODEB' (line 1), which is not "
       "written\n"},
      {"the end after an empty last line", "*NODEB\r7 3 303 220\r\r",
       "zdxmake: EXCH.LST:3: warning: the list ends inside node 'NODEB' (line 1), which is not "
       "written\n"},
      {"complete nodes", "*NODEA\r\n7 1 303 220\r\n*NODEB\r\n7 1 303 221", ""},
  };
  for (const auto& c : cases) {
    // A buffer of 1 byte cuts every header and field apart, while kListBufferSize holds each of
    // these short lists in its usual way; the expected text is the same for all sizes.
    for (std::size_t size : kLoopBufferSizes) {
      const Reported reported = readReporting(c.list, size, "EXCH.LST");
      EXPECT_EQ(reported.warnings, c.warnings) << c.what << ", buffer " << size;
      // The flag has to agree with the text: set when at least one warning is expected, and still
      // false for complete nodes.
      EXPECT_EQ(reported.warned, !c.warnings.empty()) << c.what << ", buffer " << size;
      // The same list is read again with a fresh report that has no warning sink. Equal console
      // output shows that writing warnings neither adds, drops nor changes a progress line.
      MemorySource source(c.list);
      NodeTable table;
      StringSink out;
      Console console(out);
      ListReport report;
      readListShowingProgress(source, table, console, report, size);
      EXPECT_EQ(reported.output, out.bytes()) << c.what << ", buffer " << size;
    }
  }
}

// The first six characters of a line decide whether it is a header line;
// where the buffer cuts them, the field's own text does (a comma among them
// there hides the header).
TEST(ListProgressTest, AHeaderLineMayHoldWhatEndsAField) {
  const Reported reported =
      readReporting("*NODEA\r\n7 2 303 220\r\n*AB,CD\r\n", kListBufferSize, "exch.lst");
  EXPECT_EQ(reported.warnings,
            "zdxmake: exch.lst:3: warning: the header of node 'AB,CD' is read as exchange fields "
            "of node 'NODEA' (line 1), whose count is too high\n");
}

}  // namespace
}  // namespace zdx
