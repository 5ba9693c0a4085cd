/*
 * Runs the list reader over lists held in memory, from the bottom layer up: cutting lines and
 * fields, the header search, the plain-field road, single field values, then the whole loop that
 * fills a NodeTable. Most tests walk a table of cases, many of them through several buffer sizes,
 * since the result must not depend on where a refill falls. Lower-level tests watch line() beside
 * the text, because failures carry that number. The loop's tests compare console bytes and
 * complete records, or the kind and line of the Failure thrown.
 */
#include "builder/exchange_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "builder/list_input.h"
#include "coverage/failure.h"
#include "tests/support/list_fixtures.h"
#include "tests/support/node_fixtures.h"

namespace zdx {
namespace {

using testing::makeNode;

using namespace std::string_view_literals;

// Small buffers put every refill boundary inside lines, fields and CR LF pairs.
const std::size_t kBufferSizes[] = {1, 2, 3, 5, kListBufferSize};
// The reading loop's, around the room that plain fields need.
const std::size_t kLoopBufferSizes[] = {1, 5, 6, 7, 8, 11, 16, kListBufferSize};

// Reads bytes to the list's end and returns each line's text without its line end.
std::vector<std::string> allLines(std::string_view bytes, std::size_t bufferSize) {
  MemorySource source(bytes);
  ListInput list(source, bufferSize);
  std::vector<std::string> lines;
  while (!list.atListEnd()) {
    const ListLine line = list.readListLine(1000);
    // length counts the whole line while head stops at the limit given, so equality shows that no
    // case line was cut at 1000.
    EXPECT_EQ(line.head.size(), line.length);
    lines.push_back(line.head);
  }
  return lines;
}

struct LineCase {
  std::string bytes;
  std::vector<std::string> lines;
};

// Pairs are taken from the left: in "a\n\rb" the LF ends "a" and the CR after it ends an empty
// line, while in "a\r\n\n" CR LF is one end and the second LF makes the empty line. A line end at
// the very end of the list starts no further line, and Ctrl-Z ends the list even in the middle of
// a line.
TEST(ListInputTest, CutsLinesAtCrLfCrOrLf) {
  const LineCase cases[] = {
      {"", {}},
      {"abc", {"abc"}},
      {"abc\r\n", {"abc"}},
      {"  a b  \r\ndef\r\n", {"  a b  ", "def"}},
      {"a\rb", {"a", "b"}},
      {"a\r\r\nb\r\n", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      // The LF of CR LF goes with its CR; every other LF ends a line.
      {"a\r\n\n", {"a", ""}},
      {"a\nb\r\n", {"a", "b"}},
      {"a\n\rb\r\n", {"a", "", "b"}},
      {"a\n\r\rb", {"a", "", "", "b"}},
      {"a\n\n\r\r\n", {"a", "", "", ""}},
      {"*A\nB\nC\n", {"*A", "B", "C"}},
      {"\n", {""}},
      {"ab\x1A"
       "cd\r\nef\r\n",
       {"ab"}},
      {"ab\r\n\x1A\r\nef", {"ab"}},
      {"\x1A", {}},
  };
  for (const LineCase& c : cases) {
    // With a buffer of one byte the CR and the LF of a pair arrive in different reads, and must
    // still count as one line end.
    for (std::size_t size : kBufferSizes) {
      EXPECT_EQ(allLines(c.bytes, size), c.lines)
          << ::testing::PrintToString(c.bytes) << " buffer " << size;
    }
  }
}

// The line is far longer than the 4096-byte buffer, so its length has to be summed over many
// refills: 6 characters of head and 1,000,000 of 'x' give 1,000,006. The rest of the line must be
// consumed too, or the next read would return more of it instead of "next".
TEST(ListInputTest, LongLineKeepsOnlyItsHead) {
  const std::string bytes = "*ABCDE" + std::string(1'000'000, 'x') + "\r\nnext";
  MemorySource source(bytes);
  ListInput list(source, 4096);
  const ListLine line = list.readListLine(kMinHeaderLength);
  EXPECT_EQ(line.head, "*ABCDE");
  EXPECT_EQ(line.length, 1'000'006u);
  EXPECT_EQ(list.line(), 2);
  EXPECT_EQ(list.readListLine(kMinHeaderLength).head, "next");
}

// Past two thousand million lines the numbers go on: reading that many in a
// unit test would take seconds, so the type they come in is held instead, from
// the list to the failure that carries them (make_program_test prints one).
static_assert(std::is_same_v<decltype(std::declval<const ListInput&>().line()), std::int64_t>);
// A narrower type here would cut the number after line() had counted it rightly.
static_assert(std::is_same_v<decltype(std::declval<const Failure&>().line()), std::int64_t>);

// One line for each kind of end: CR LF, LF, CR, CR LF. After the fourth, line() is 5 although
// nothing follows, because the number moves on when a line ends and not when the next one begins.
TEST(ListInputTest, CountsLinesAsTheyEnd) {
  MemorySource source("a\r\nb\nc\rd\r\n"sv);
  ListInput list(source);
  for (int line = 1; line <= 4; ++line) {
    EXPECT_EQ(list.line(), line);
    list.readListLine(10);
  }
  EXPECT_EQ(list.line(), 5);
}

// texts and lines run in step: lines[i] is the line number just before texts[i] is read.
struct FieldCase {
  std::string bytes;
  std::vector<std::string> texts;
  std::vector<std::int64_t> lines;  // line() before each read
};

TEST(ListInputTest, SplitsFieldsAtCommasBlanksAndLineEnds) {
  const FieldCase cases[] = {
      {"220,221", {"220", "221"}, {1, 1}},
      {"220 221", {"220", "221"}, {1, 1}},
      {"220   ,  221", {"220", "221"}, {1, 1}},
      {"220\r\n221\r\n", {"220", "221"}, {1, 2}},
      {"220  \r\n221", {"220", "221"}, {1, 2}},
      {"220,,221", {"220", "", "221"}, {1, 1, 1}},
      {"220, ,221", {"220", "", "221"}, {1, 1, 1}},
      // A blank or a comma takes one separator: the line end after it is an empty field.
      {"220 ,\r\n221", {"220", "", "221"}, {1, 1, 2}},
      {"220,\r\n221", {"220", "", "221"}, {1, 1, 2}},
      {"7\r\n\r\n   \r\n303", {"7", "", "", "303"}, {1, 2, 3, 4}},
      // Tabs stay in the field; an LF or a CR alone ends it as CR LF does.
      {"220\t221 5", {"220\t221", "5"}, {1, 1}},
      {"220\n221\r\n5", {"220", "221", "5"}, {1, 2, 3}},
      {"220\r221\r5", {"220", "221", "5"}, {1, 2, 3}},
      {"220\n\r221\r\n5", {"220", "", "221", "5"}, {1, 2, 3, 4}},
      {"220 \n\n5", {"220", "", "5"}, {1, 2, 3}},
      {"\n\r5 6", {"", "", "5", "6"}, {1, 2, 3, 3}},
      {"*NODEB x\r\n", {"*NODEB", "x"}, {1, 1}},
      // A Ctrl-Z ends the field and the list.
      {"22\x1A"
       "0 221",
       {"22"},
       {1}},
      {"1 \x1A 2", {"1"}, {1}},
  };
  for (const FieldCase& c : cases) {
    for (std::size_t size : kBufferSizes) {
      MemorySource source(c.bytes);
      ListInput list(source, size);
      std::vector<std::string> texts;
      std::vector<std::int64_t> lines;
      while (!list.atListEnd()) {
        // The number has to be taken first, as reading a field may consume the line end behind it.
        lines.push_back(list.line());
        texts.emplace_back(list.readFieldText());
      }
      EXPECT_EQ(texts, c.texts) << ::testing::PrintToString(c.bytes) << " buffer " << size;
      EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.bytes) << " buffer " << size;
    }
  }
}

// Switching from fields to lines in mid-line loses nothing: the blank after 234 goes with the
// field, so the line reader starts at "junk". The reading loop relies on this when a node's last
// exchange has more text behind it.
TEST(ListInputTest, FieldAfterLineSeparatorLeavesRestOfLineForLineReader) {
  MemorySource source("15 234 junk\r\n*NEXT1\r\n"sv);
  ListInput list(source);
  EXPECT_EQ(list.readFieldText(), "15");
  EXPECT_EQ(list.readFieldText(), "234");
  EXPECT_EQ(list.readListLine(10).head, "junk");
  EXPECT_EQ(list.readListLine(10).head, "*NEXT1");
}

// What is beyond kMaxFieldText is consumed together with the separator, so the second read gives 5
// and not the remaining 1000 characters.
TEST(ListInputTest, OverlongFieldIsCutAndTheRestPassedOver) {
  const std::string bytes = std::string(kMaxFieldText + 1000, 'x') + " 5";
  MemorySource source(bytes);
  ListInput list(source);
  EXPECT_EQ(list.readFieldText().size(), kMaxFieldText);
  EXPECT_EQ(list.readFieldText(), "5");
}

// Each case reads fields until none is left, and the Failure is the only way out of the loop. Its
// line is where the missing field was due: "7\r\n" gives 2, because the line end behind the 7 was
// already taken. Trailing blanks do not count as a field.
TEST(ListInputTest, ListEndingWhereAFieldMustBeginIsUnexpectedEnd) {
  const struct {
    std::string bytes;
    int line;
  } cases[] = {{"", 1}, {"   ", 1}, {"7\r\n", 2}, {"7\r\n  ", 2}, {"7\r\n\x1A", 2}, {"7 \x1A", 1}};
  for (const auto& c : cases) {
    MemorySource source(c.bytes);
    ListInput list(source);
    try {
      while (true)
        list.readFieldText();
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kUnexpectedEnd) << ::testing::PrintToString(c.bytes);
      EXPECT_EQ(failure.line(), c.line) << ::testing::PrintToString(c.bytes);
    }
  }
}

TEST(ListInputTest, ReadsNothingMoreAfterCtrlZ) {
  class CountingSource : public ByteSource {
   public:
    std::size_t read(char* buffer, std::size_t size) override {
      ++reads;
      // The first read is all Ctrl-Z and any later one all '*', so a reader that went on past the
      // end would find text as well as raise the count of reads.
      std::fill_n(buffer, size, reads == 1 ? '\x1A' : '*');
      return size;
    }
    int reads = 0;
  } source;
  ListInput list(source, 16);
  EXPECT_TRUE(list.atListEnd());
  EXPECT_TRUE(list.atListEnd());
  EXPECT_TRUE(list.readListLine(10).head.empty());
  EXPECT_EQ(source.reads, 1);
}

// The lines that begin with '*' and the line number each starts on, then
// the line number at the end: by the header search, or by reading every line.
std::vector<std::string> starredLines(std::string_view bytes, std::size_t bufferSize, bool search) {
  MemorySource source(bytes);
  ListInput list(source, bufferSize);
  std::vector<std::string> lines;
  // Both ways share the loop. The search stops only at lines that start with '*', so the check on
  // the head changes nothing for it; reading every line passes through the same check and gives
  // the list to compare with.
  while (search ? list.skipToLineStartingWith('*') : !list.atListEnd()) {
    // Saved before the line is read, since reading moves line() past it. A search that skipped
    // lines without counting their ends would show up here.
    const std::int64_t number = list.line();
    const ListLine line = list.readListLine(1000);
    if (!line.head.empty() && line.head.front() == '*')
      lines.push_back(std::to_string(number) + ":" + line.head);
  }
  lines.push_back("end " + std::to_string(list.line()));
  return lines;
}

// Reading every line is the slow, plain way to find headers, so its answer serves as the expected
// one for skipToLineStartingWith. The cases put stars in mid-line, after empty lines, behind a
// Ctrl-Z and between long stretches of remarks.
TEST(ListInputTest, HeaderSearchStopsWhereReadingEveryLineFindsAStar) {
  // Remark lines longer than the search's runs, with and without a '*'
  // somewhere in them, ending in CR LF, CR or LF.
  std::string remarks;
  // The lengths run 0, 37, 74 and so on up to 296, then start again at 33, so that line ends fall
  // at many different offsets within a run.
  for (int i = 0; i < 40; ++i)
    remarks += std::string(static_cast<std::size_t>(i * 37 % 300), 'r') + "\r\n";
  // Each CR LF becomes two LFs, so each remark line is followed by an empty one: 80 line ends
  // instead of 40.
  std::string unixRemarks = remarks;
  std::replace(unixRemarks.begin(), unixRemarks.end(), '\r', '\n');
  std::string macRemarks;
  // Dropping the LFs leaves 40 lines that end in a CR alone.
  for (char c : remarks) {
    if (c != '\n')
      macRemarks.push_back(c);
  }
  const std::string cases[] = {
      "",
      "*",
      "*ABCDE",
      "remark\r\n*ABCDE\r\nremark",
      "\r\n*ABCDE\r\n",
      "*AB\r\n*\r\n*ABCDEF\r\n*CD",  // short ones too: the caller judges the length
      "a\n\r*BCDEF\r\n*CDEFG",       // an empty line between
      "a\n*BCDEF\n\n*CDEFG\n",
      "\r\n\r*ABCDE\r\r*BCDEF\r",  // empty lines, CRs without LFs
      "a\r\n\n*ABCDE\r\n\n\r*BCDEF\r\n",
      "a\n\n\r\r\n*ABCDE",
      "ab\r\n\x1A*ABCDE\r\n",
      "ab\x1A\r\n*ABCDE",
      "*AB\x1A",
      remarks + "*ABCDE\r\n" + remarks,
      remarks + "x*y\r\n" + remarks + "a\n\r" + remarks + "\n\r*NOTAH\r\n" + remarks + "*BCDEF",
      remarks + "a\n\r\r\n" + remarks + "\r\n\r\n*ABCDE\r\n" + remarks + "\x1A*BCDEF",
      unixRemarks + "*ABCDE\n" + unixRemarks + "x*y\n" + unixRemarks + "*BCDEF",
      macRemarks + "*ABCDE\r" + macRemarks + "x*y\r" + macRemarks + "*BCDEF",
      remarks + unixRemarks + macRemarks + "*ABCDE\r\n",
  };
  for (const std::string& bytes : cases) {
    const std::vector<std::string> expected = starredLines(bytes, kListBufferSize, false);
    for (std::size_t size = 1; size <= 16; ++size) {
      EXPECT_EQ(starredLines(bytes, size, true), expected)
          << ::testing::PrintToString(bytes.substr(0, 40)) << " buffer " << size;
    }
    EXPECT_EQ(starredLines(bytes, kListBufferSize, true), expected)
        << ::testing::PrintToString(bytes.substr(0, 40));
  }
  // "a\n\r" + remarks + "\n\r*NOTAH": here an LF, then a CR, each end a line.
  EXPECT_EQ(starredLines(cases[15], kListBufferSize, true),
            (std::vector<std::string>{"126:*NOTAH", "167:*BCDEF", "end 167"}));
}

// A plain field is one to four digits with its separator, and enough bytes must remain in the
// buffer: with "0009,1," left the 9 is still taken, with "1," left the 1 is not. The reading stops
// in front of the first field it does not take, so readFieldText must return that field whole, and
// line() must count the line ends already passed. In the first case 221 and 224 each end a line,
// which gives 3.
TEST(ListInputTest, ReadsPlainFieldsUpToTheFirstOtherOne) {
  const struct {
    std::string bytes;
    std::size_t most;
    std::vector<int> values;
    std::string next;  // the text of the field after them
    int line;          // line() after them
  } cases[] = {
      {"220,221\r\n222 223  ,224\r225   x,", 10, {220, 221, 222, 223, 224, 225}, "x", 3},
      {"220\n221  \n222\r\n\n223,", 10, {220, 221, 222}, "", 4},
      {"1,22,333,4444,55555,", 10, {1, 22, 333, 4444}, "55555", 1},
      {"0220,0,0009,1,", 10, {220, 0, 9}, "1", 1},  // the room test leaves the last
      {"220,221,222,223,", 2, {220, 221}, "222", 1},
      {"220,221,222,223,", 0, {}, "220", 1},
      // Fields that take the general road, each stopping the reading at once.
      {"220.5,221,222,", 10, {}, "220.5", 1},
      {"-7,221,222,223,", 10, {}, "-7", 1},
      {"220\t221,222,223,", 10, {}, "220\t221", 1},
      {"220%,221,222,", 10, {}, "220%", 1},
      {",221,222,223,", 10, {}, "", 1},
      {"  220,221,222,", 10, {}, "220", 1},  // blanks before a field are the general road's
      // Blanks then a line end: one separator.
      {"220  \n221,222,", 10, {220, 221}, "222", 2},
      // A Ctrl-Z cuts the buffer, so the last field before it is never plain.
      {"220,221,222\x1A,223,224,225", 10, {220, 221}, "222", 1},
  };
  for (const auto& c : cases) {
    MemorySource source(c.bytes);
    ListInput list(source);
    list.atListEnd();  // fills the buffer
    std::vector<int> values;
    const std::size_t got =
        list.readPlainFields(c.most, [&](std::int16_t v) { values.push_back(v); });
    // The return value is the number of calls made to the callback, which readListField uses to
    // tell whether it got its field.
    EXPECT_EQ(got, values.size());
    EXPECT_EQ(values, c.values) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(list.line(), c.line) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(list.readFieldText(), c.next) << ::testing::PrintToString(c.bytes);
  }
}

// In order: 220.5 and 221.5 both round to the even neighbour, 303abc gives its leading number, a
// word gives 0, blanks before -7 are passed over, and &HFFFF is taken as a 16-bit pattern, hence
// -1.
TEST(ReadListFieldTest, ConvertsTheNumberAtTheStartOfTheField) {
  MemorySource source("220.5,221.5 303abc word ,  -7\r\n&HFFFF"sv);
  ListInput list(source);
  for (int expected : {220, 222, 303, 0, -7, -1}) {
    EXPECT_EQ(readListField(list), expected);
  }
}

TEST(ReadListFieldTest, BadNumberNamesTheLineTheFieldStartsOn) {
  const struct {
    std::string bytes;
    int line;
  } cases[] = {
      {"40000", 1},
      {"1\r\n2\r\n\r\n32768", 4},
      {"1\r\n220\t221", 2},       // one field, one six-digit number
      {"1\r\n\n\r40000\r\n", 4},  // an LF and a CR alone each end a line too
      {"1 2 3\r\n4 5.5%", 2},
  };
  for (const auto& c : cases) {
    MemorySource source(c.bytes);
    ListInput list(source);
    try {
      while (true)
        readListField(list);
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kBadNumber) << ::testing::PrintToString(c.bytes);
      EXPECT_EQ(failure.line(), c.line) << ::testing::PrintToString(c.bytes);
    }
  }
}

// The reading loop.

std::string progress(std::string_view name) {
  // The expected texts are written out here and not taken from builder/messages.h, so a change of
  // wording there makes these tests fail.
  return "Processing node:  " + std::string(name) + "\r\n";
}

const std::string kFormatError = "Input file format error; Data may be incomplete\r\n";

// One whole list with the exact console output and the records it must give; what names the case
// in a failed check.
struct ListCase {
  const char* what;
  std::string list;
  std::string output;
  std::vector<NodeRecord> nodes;  // the complete nodes, in order
};

// Records from count onward are left out, among them a node cut short, whose data stays in the
// table.
std::vector<NodeRecord> completeNodes(const NodeTable& table) {
  return {table.records.begin(), table.records.begin() + table.count};
}

// The count drops by one for each exchange read, in range or not. A node ends when it reaches 0,
// or after a group of 15 when it is not above 0. So a count of 0 goes to -15 and ends after one
// group, while -32767 passes -32768, becomes 32767 at the second exchange, stands at 32754 after
// the fifteenth and asks for another group.
TEST(ReadExchangeListTest, ReadsNodesByTheirCounts) {
  const std::string fifteen = "220 221 222 223 224 225 226 227 228 229 230 231 232 233 234";
  const ListCase cases[] = {
      {"empty", "", "", {}},
      {"only Ctrl-Z", "\x1A*NODEA\r\n7 1 303 220\r\n", "", {}},
      {"no header line", "remark\r\n * NODE\r\n*ABCD\r\n7 1 303 220\r\n", "", {}},
      {"two nodes",
       "Lines that do not begin with * are skipped between nodes.\r\n"
       "*NODEA  north side\r\n7,17\r\n303\r\n"
       "220,221,222,223,224,225,226,227,228,229,230,231,232,233,234\r\n303\r\n235 236\r\n"
       "*NODEB\r\n10 3 415 555 556 557\r\n",
       progress("NODEA") + progress("NODEB"),
       {makeNode(
            303, 7, "NODEA",
            {220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236}),
        makeNode(415, 10, "NODEB", {555, 556, 557})}},
      {"name is five characters as they stand",
       "*a B cdef\r\n11 1 201 999",
       progress("a B c"),
       {makeNode(201, 11, "a B c", {999})}},
      {"count 15 ends at the fifteenth exchange; the rest of its line is skipped",
       "*NODEA\r\n7 15 303 " + fifteen + " 235\r\n300 301\r\n*NODEB\r\n7 1 303 300\r\n",
       progress("NODEA") + progress("NODEB"),
       {makeNode(303, 7, "NODEA",
                 {220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234}),
        makeNode(303, 7, "NODEB", {300})}},
      {"count 16 reads a second group with the last area code",
       "*NODEA\r\n7 16 303 " + fifteen + "\r\n415 555\r\n",
       progress("NODEA"),
       {makeNode(
           415, 7, "NODEA",
           {220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 555})}},
      {"count 0 reads one group of 15",
       "*NODEA\r\n7 0 303 " + fifteen + " 235\r\n",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA",
                 {220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234})}},
      {"count -32753 stays negative through one group of 15",
       "*NODEA\r\n7 -32753 303 " + fifteen + " 235\r\n",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA",
                 {220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234})}},
      // 16-bit arithmetic: one below -32768 is 32767, so the count is positive after the group.
      {"count -32767 wraps and goes on past one group",
       "*NODEA\r\n7 -32767 303 " + fifteen + " 415 555\r\n",
       progress("NODEA") + kFormatError,
       {}},
      {"end right after the header line", "*NODEA\r\n", progress("NODEA") + kFormatError, {}},
      {"end before an area code", "*NODEA\r\n7 1\r\n", progress("NODEA") + kFormatError, {}},
      {"end before an exchange", "*NODEA\r\n7 2 303 220", progress("NODEA") + kFormatError, {}},
      {"Ctrl-Z inside a field",
       "*NODEA\r\n7 2 303 22\x1A"
       "0 221\r\n",
       progress("NODEA") + kFormatError,
       {}},
      {"format error after complete nodes",
       "*NODEA\r\n7 1 303 220\r\n*NODEB\r\n10 1 303 221\r\n*NODEC\r\n11 5 303 222\r\n",
       progress("NODEA") + progress("NODEB") + progress("NODEC") + kFormatError,
       {makeNode(303, 7, "NODEA", {220}), makeNode(303, 10, "NODEB", {221})}},
      {"last exchange then Ctrl-Z",
       "*NODEA\r\n7 1 303 220\x1A garbage",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA", {220})}},
      {"last exchange then empty lines and blanks",
       "*NODEA\r\n7 1 303 220\r\n\r\n\r\n   ",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA", {220})}},
      {"an empty line before the area code is area code 0",
       "*NODEA\r\n7 2\r\n\r\n303 220\r\n",
       progress("NODEA"),
       {makeNode(0, 7, "NODEA", {303, 220})}},
      {"words and remarks are fields of value 0",
       "*NODEA\r\n7 3 303 abc 220 remark\r\n",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA", {220})}},
      {"halves go to even",
       "*NODEA\r\n7 2 303 220.5 221.5",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA", {220, 222})}},
      {"out-of-range exchanges are passed over",
       "*NODEA\r\n7 9 303 199 184 8 1000 32767 -32768 0 200 999\r\n",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA", {200, 999})}},
      {"an exchange twice sets one bit and counts twice",
       "*NODEA\r\n7 3 303 220 220 221",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA", {220, 221})}},
      {"the same name twice gives two records",
       "*SAME1\r\n7 1 303 220\r\n*SAME1\r\n7 1 303 221",
       progress("SAME1") + progress("SAME1"),
       {makeNode(303, 7, "SAME1", {220}), makeNode(303, 7, "SAME1", {221})}},
      {"a count too large runs into the next node",
       "*NODEA\r\n7 4 303 220\r\n*NODEB\r\n10 1 415 555\r\n*NODEC\r\n7 1 212 333\r\n",
       progress("NODEA") + progress("NODEC"),
       {makeNode(303, 7, "NODEA", {220}), makeNode(212, 7, "NODEC", {333})}},
      // Plain fields, read many at a time where the buffer holds them.
      {"plain fields stop at the one that uses up the count",
       "*NODEA\r\n7,3\r\n303\r\n220,221,222,223,224\r\n*NODEB\r\n7,1,303,300\r\n",
       progress("NODEA") + progress("NODEB"),
       {makeNode(303, 7, "NODEA", {220, 221, 222}), makeNode(303, 7, "NODEB", {300})}},
      {"line ends and blanks inside a group",
       "*NODEA\r\n7,17\r\n303\r\n220,221\r\n222\r223 ,224  225\r\n"
       "226,227,228,229,230,231,232,233,234\r\n415\r\n235,236\r\n",
       progress("NODEA"),
       {makeNode(
           415, 7, "NODEA",
           {220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236})}},
      {"one to four digits and leading zeros",
       "*NODEA\r\n7,9\r\n303\r\n0,7,199,1000,9999,0220,999,0200,200\r\n",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA", {200, 220, 999})}},
      {"other fields among plain ones",
       "*NODEA\r\n7,8\r\n303\r\n220,221.5,-223,224,abc,&HE1,225 ,226\r\n",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA", {220, 222, 224, 225, 226})}},
      {"Ctrl-Z right after the digits of the last exchange",
       "*NODEA\r\n7,3\r\n303\r\n220,221,222\x1A,223\r\n",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA", {220, 221, 222})}},
      {"Ctrl-Z right after digits before the count is used up",
       "*NODEA\r\n7,4\r\n303\r\n220,221,222\x1A,223\r\n",
       progress("NODEA") + kFormatError,
       {}},
      {"lines that begin with * but are too short are passed over",
       "*\r\n*NODE\r\n*NODEA\r\n7 1 303 220\r\n",
       progress("NODEA"),
       {makeNode(303, 7, "NODEA", {220})}},
      {"the rest of the line after the last exchange is read as a line",
       "*NODEA\r\n7 1 303 220 *NODEB\r\n7 1 303 221\r\n",
       progress("NODEA") + progress("NODEB"),
       {makeNode(303, 7, "NODEA", {220}), makeNode(303, 7, "NODEB", {221})}},
      {"bare line feeds end lines as CR LF does",
       "*NODEA\n7 1 303 220\n*NODEB  x\n10,2\n415\n555\n556\n",
       progress("NODEA") + progress("NODEB"),
       {makeNode(303, 7, "NODEA", {220}), makeNode(415, 10, "NODEB", {555, 556})}},
      {"so do bare carriage returns",
       "*NODEA\r7 1 303 220\r*NODEB  x\r10,2\r415\r555\r556\r",
       progress("NODEA") + progress("NODEB"),
       {makeNode(303, 7, "NODEA", {220}), makeNode(415, 10, "NODEB", {555, 556})}},
  };
  // In the case with a count too large, 220, *NODEB, 10 and 1 use up the count of 4. The rest of
  // that line, "415 555", is then skipped as a remark, so NODEB never becomes a node and gets no
  // progress line.
  for (const ListCase& c : cases) {
    // The small sizes leave too little room for plain fields and force the general road, the
    // larger ones mix the two; output and records must be the same.
    for (std::size_t size : kLoopBufferSizes) {
      MemorySource source(c.list);
      NodeTable table;
      StringSink sink;
      Console console(sink);
      readExchangeList(source, table, console, size);
      EXPECT_EQ(sink.bytes(), c.output) << c.what << ", buffer " << size;
      EXPECT_EQ(completeNodes(table), c.nodes) << c.what << ", buffer " << size;
    }
  }
}

// NODEB asks for three exchanges and gets one. Its record at index 1 is filled in as far as the
// list went, yet count stays 1, so code that goes by count does not see it.
TEST(ReadExchangeListTest, NodeCutShortKeepsWhatWasReadButIsNotCounted) {
  MemorySource source("*NODEA\r\n7 1 303 220\r\n*NODEB\r\n10 3 415 555"sv);
  NodeTable table;
  StringSink sink;
  Console console(sink);
  readExchangeList(source, table, console);
  ASSERT_EQ(table.count, 1);
  EXPECT_EQ(table.records[1], makeNode(415, 10, "NODEB", {555}));
}

// The end of the list is a format error only where the loop looks for it first: before the dial
// type, an area code or an exchange. Before the count it does not look, so the field read itself
// throws. Trailing blanks have the same effect, because the list is not yet at its end when the
// loop looks, but no field follows them.
TEST(ReadExchangeListTest, FailuresInsideAReadGoThrough) {
  const struct {
    const char* what;
    std::string list;
    FailureKind kind;
    int line;
  } cases[] = {
      {"end after the dial type", "*NODEA\r\n7", FailureKind::kUnexpectedEnd, 2},
      {"end after the dial type and a line end", "*NODEA\r\n7\r\n", FailureKind::kUnexpectedEnd, 3},
      {"only blanks where a field is due", "*NODEA\r\n7 2 303 220\r\n   ",
       FailureKind::kUnexpectedEnd, 3},
      {"a number too large", "*NODEA\r\n7 2 303\r\n220 40000\r\n", FailureKind::kBadNumber, 3},
      {"numbers joined by a tab", "*NODEA\r\n7 2 303\r\n\r\n220\t221", FailureKind::kBadNumber, 4},
  };
  for (const auto& c : cases) {
    MemorySource source(c.list);
    NodeTable table;
    StringSink sink;
    Console console(sink);
    try {
      readExchangeList(source, table, console);
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), c.kind) << c.what;
      EXPECT_EQ(failure.line(), c.line) << c.what;
    }
    // The progress line comes out before the node's fields are read, so it is there in spite of
    // the failure, and no format error message follows it.
    EXPECT_EQ(sink.bytes(), progress("NODEA")) << c.what;
    EXPECT_EQ(table.count, 0) << c.what;
  }
}

// A node of count exchanges on lines of 15 after each area code, the last
// group cut short by what follows (the tail).
std::string denseNode(int count, int groups, std::string_view tail) {
  // Each group takes two lines, the area code and its 15 exchanges. The exchanges rise from 200
  // and start again after 999, so 54 groups are enough to name all 800. The tail follows one more
  // area code and so begins a group of its own.
  std::string list = "*DENSE\r\n7," + std::to_string(count) + "\r\n";
  for (int group = 0; group < groups; ++group) {
    list += "303\r\n";
    for (int place = 0; place < kExchangesPerGroup; ++place) {
      list += std::to_string(200 + (group * 15 + place) % 800);
      list += place < kExchangesPerGroup - 1 ? "," : "\r\n";
    }
  }
  return list + "303\r\n" + std::string(tail);
}

TEST(ReadExchangeListTest, FailureAfterManyPlainFieldsNamesItsLine) {
  // 2 lines, 2 for each of 300 groups, and the last area code: the tail
  // starts on line 604.
  const struct {
    std::string tail;
    FailureKind kind;
    int line;
  } cases[] = {
      {"220,221,40000\r\n", FailureKind::kBadNumber, 604},
      {"220\r221 222\r\n\r40000\r\n", FailureKind::kBadNumber, 607},
      {"220,221\r\n  ", FailureKind::kUnexpectedEnd, 605},
  };
  for (const auto& c : cases) {
    const std::string list = denseNode(5000, 300, c.tail);
    for (std::size_t size : kLoopBufferSizes) {
      MemorySource source(list);
      NodeTable table;
      StringSink sink;
      Console console(sink);
      try {
        readExchangeList(source, table, console, size);
        ADD_FAILURE() << ::testing::PrintToString(c.tail) << ": no failure";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), c.kind)
            << ::testing::PrintToString(c.tail) << ", buffer " << size;
        EXPECT_EQ(failure.line(), c.line)
            << ::testing::PrintToString(c.tail) << ", buffer " << size;
      }
    }
  }
}

// The largest count a field can hold: 2184 groups of 15 are 32760 exchanges, and the tail's 7 make
// 32767. One exchange counted too few would make the loop read on into *NEXT1 as a field, so that
// node's progress line and record show that the count ended exactly.
TEST(ReadExchangeListTest, DenseNodeReadsTheSameThroughEveryBuffer) {
  const std::string list =
      denseNode(32767, 2184, "220,221,222,223,224,225,226\r\n*NEXT1\r\n7 1 303 300");
  // The list names each exchange many times over, so the expected record simply has every bit from
  // first to last set.
  NodeRecord expected = makeNode(303, 7, "DENSE", {});
  for (int exchange = kFirstExchange; exchange <= kLastExchange; ++exchange)
    setExchange(expected.exchangeBits, static_cast<std::int16_t>(exchange));
  for (std::size_t size : kLoopBufferSizes) {
    MemorySource source(list);
    NodeTable table;
    StringSink sink;
    Console console(sink);
    readExchangeList(source, table, console, size);
    EXPECT_EQ(sink.bytes(), progress("DENSE") + progress("NEXT1")) << size;
    EXPECT_EQ(completeNodes(table),
              (std::vector<NodeRecord>{expected, makeNode(303, 7, "NEXT1", {300})}))
        << size;
  }
}

// 76 nodes fill the table exactly, and the remark after them must not raise the message, since
// only a further header line does. 77 is the first count that raises it. With 200 the reading
// stops at the same place, so the message comes once and no node beyond the table gets a progress
// line.
TEST(ReadExchangeListTest, StopsAtAHeaderLineBeyondTheLastRecord) {
  for (int count : {76, 77, 200}) {
    const std::string list = testing::numberedNodes(count) + "trailing remark\r\n";
    MemorySource source(list);
    NodeTable table;
    StringSink sink;
    Console console(sink);
    readExchangeList(source, table, console);
    std::string expected;
    for (int i = 0; i < kMaxNodes; ++i)
      expected += progress(testing::numberedName(i));
    if (count > kMaxNodes) {
      expected += "Input file holds more than 76 nodes; Data may be incomplete\r\n";
    }
    EXPECT_EQ(sink.bytes(), expected) << count;
    // The nodes already read are kept when the table is full; index 75 is the last record, which
    // must be complete and not overwritten by the node after it.
    ASSERT_EQ(table.count, kMaxNodes) << count;
    EXPECT_EQ(table.records[75], makeNode(303, 7, "N1075", {275}));
  }
}

}  // namespace
}  // namespace zdx
