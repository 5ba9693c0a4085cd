/*
 * Feeds list text from memory to the field reader and to the node reading loop, and compares the
 * table, the transcript of observer calls and any Failure with what is expected. The field tests
 * call readListField on a ListScanner directly. Many loop tests repeat a list through several
 * buffer sizes and both entries of kListReaders, since neither choice may change the outcome.
 * Other tests hold the bits set by TakeExchanges, called directly or through whole lists, against
 * setExchange. A reading gets its own source and table, because it uses up the one and needs the
 * other new.
 */
#include "list/exchange_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "list/list_scanner.h"
#include "system/failure.h"
#include "system/memory_source.h"
#include "tests/support/every_field_reading.h"
#include "tests/support/list_fixtures.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/reading_transcript.h"

namespace zdx {
namespace {

using testing::makeNode;

using namespace std::string_view_literals;

// The reading loop's, around the room that plain fields need.
const std::size_t kLoopBufferSizes[] = {1, 5, 6, 7, 8, 11, 16, kListBufferSize};

using ListReader = void (*)(ByteSource&, NodeTable&, ListReadingObserver&, std::size_t);
// zdxmake's, and zdxlint's way through the same loop.
const ListReader kListReaders[] = {
    [](ByteSource& source, NodeTable& table, ListReadingObserver& observer, std::size_t size) {
      // This overload wants the list's name for the detail of a Failure. The tests that run both
      // readers compare a Failure's kind and line but not its detail, so the name given here does
      // not decide them.
      readExchangeList(source, table, observer, kListFileName, size);
    },
    testing::readEveryField};

// Both halves go to the even neighbour, so 220.5 gives 220 and 221.5 gives 222. The blank and
// comma after "word" are one separator: were they two, an extra 0 would come before -7. &HFFFF is
// taken as a 16-bit pattern and so gives -1 where decimal 65535 would not fit.
TEST(ReadListFieldTest, ConvertsTheNumberAtTheStartOfTheField) {
  MemorySource source("220.5,221.5 303abc word ,  -7\r\n&HFFFF"sv);
  ListScanner list(source);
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
    ListScanner list(source);
    try {
      // The loop has no exit but a throw. A list whose fields all read would run into its end and
      // throw kUnexpectedEnd, which the check of the kind below turns into a test failure.
      while (true)
        readListField(list);
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kBadNumber) << ::testing::PrintToString(c.bytes);
      EXPECT_EQ(failure.line(), c.line) << ::testing::PrintToString(c.bytes);
    }
  }
}

// Fields far longer than the buffer or the text kept of them, on line 2,
// through buffers that cut them anywhere and ones that hold them whole.
TEST(ReadListFieldTest, LongFieldReadsToItsExactValueThroughEveryBuffer) {
  // With two runs of tabs the longest list here has 200,010 bytes: 3 for the first line, 200,003
  // for the field and 4 for ",303". The largest buffer below, 1 << 18 or 262,144 bytes, holds that
  // whole, while the buffers of 1, 2 and 7 bytes cut it in very many places.
  const std::string zeros(100'000, '0');
  const std::string tabs(100'000, '\t');
  // A 0 beside reads = false is a filler that no reading should reach. Digits after the point
  // still count near a half: 2.5333... is above it and gives 3. But 2.5 followed by 100,000 zeros
  // and a 1 is expected to be taken as exactly halfway, which goes to the even 2. A misused suffix
  // fails however far it stands from the digits, as in "2.5", tabs, "%".
  const struct {
    const char* what;
    std::string field;
    int value;  // when it reads; otherwise a bad number
    bool reads = true;
  } cases[] = {
      {"leading zeros", zeros + "220", 220},
      {"leading zeros and a sign", "-" + zeros + "7", -7},
      {"zeros of an &H form", "&H" + zeros + "1F", 31},
      {"zeros of an exponent", "1E" + zeros + "2", 100},
      {"tabs between digits", "3" + tabs + "2" + tabs + "1", 321},
      {"zeros after a digit count", "3" + zeros, 0, false},
      {"ones", std::string(100'000, '1'), 0, false},
      {"leading zeros of too large a number", zeros + "40000", 0, false},
      {"a suffix after tabs", "220" + tabs + "%", 220},
      {"a misused suffix after tabs", "2.5" + tabs + "%", 0, false},
      {"only zeros", zeros, 0},
      {"digits after the point", "2.5" + std::string(100'000, '3'), 3},
      {"zeros after the point and a misused suffix", "1." + zeros + "%", 0, false},
      {"halfway with zeros after the point", "2.5" + zeros + "1", 2},
      {"a long exponent and a misused suffix", "1E-" + std::string(100'000, '1') + "%", 0, false},
      {"a long exponent", "1E-" + std::string(100'000, '1') + "#", 0},
      {"garbage", std::string(100'000, 'x') + "5", 0},
  };
  for (const auto& c : cases) {
    const std::string list = "1\r\n" + c.field + ",303";
    for (std::size_t size :
         {std::size_t{1}, std::size_t{2}, std::size_t{7}, kListBufferSize, std::size_t{1} << 18}) {
      MemorySource source(list);
      ListScanner input(source, size);
      EXPECT_EQ(readListField(input), 1);
      try {
        EXPECT_EQ(readListField(input), c.value) << c.what << ", buffer " << size;
        // Catches a field that should have failed but gave a value. The opposite mistake, a throw
        // for a field that should read, is caught by the EXPECT_FALSE in the handler.
        EXPECT_TRUE(c.reads) << c.what << ", buffer " << size;
        // The 303 shows that the long field ended exactly at its comma: a reader that gave up
        // early would return leftover digits or tabs as another field.
        EXPECT_EQ(readListField(input), 303) << c.what << ", buffer " << size;
      } catch (const Failure& failure) {
        EXPECT_FALSE(c.reads) << c.what << ", buffer " << size;
        EXPECT_EQ(failure.kind(), FailureKind::kBadNumber) << c.what << ", buffer " << size;
        EXPECT_EQ(failure.line(), 2) << c.what << ", buffer " << size;
      }
    }
  }
}

// The reading loop.

// What the reading tells of a node and of the end inside one.
std::string progress(std::string_view name) {
  return testing::nodeFoundLine(name);
}

const std::string kFormatError = testing::kEndedInNodeLine;

struct ListCase {
  const char* what;
  std::string list;
  std::string output;
  std::vector<NodeRecord> nodes;  // the complete nodes, in order
};

// Takes the first table.count records and no more. The record after them may hold the remains of a
// node cut short, which would spoil the comparison.
std::vector<NodeRecord> completeNodes(const NodeTable& table) {
  return {table.records.begin(), table.records.begin() + table.count};
}

TEST(ReadExchangeListTest, ReadsNodesByTheirCounts) {
  // Exactly one full group, so that whatever a case writes after it is the first field beyond the
  // group.
  const std::string fifteen = "220 221 222 223 224 225 226 227 228 229 230 231 232 233 234";
  // The count is lowered by one for an exchange and ends the node at 0; its sign is looked at only
  // after 15 exchanges. So 17 leaves 2 for a second group, and 0 becomes -15 and stops. -32753
  // reaches -32768 and stops too, while -32767 wraps to 32754 and goes on. In the case that runs
  // into the next node, the count of 4 is used up by 220, "*NODEB" read as 0, 10 and 1; the rest
  // of that line is then passed over and NODEC is found.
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
      {"fields of any length read to their value",
       "*NODEA\r\n7 2 " + std::string(100'000, '0') + "303\r\n220 " + std::string(70'000, '0') +
           "221\r\n*NODEB\r\n7 1 303 222\r\n",
       progress("NODEA") + progress("NODEB"),
       {makeNode(303, 7, "NODEA", {220, 221}), makeNode(303, 7, "NODEB", {222})}},
  };
  for (const ListCase& c : cases) {
    // The small sizes force fields to be cut at the buffer's end and read singly, while the large
    // ones let plain fields be taken many at a time. Both ways must come to the same count, record
    // and transcript.
    for (std::size_t size : kLoopBufferSizes) {
      for (const ListReader read : kListReaders) {
        MemorySource source(c.list);
        NodeTable table;
        testing::ReadingTranscript transcript;
        read(source, table, transcript, size);
        EXPECT_EQ(transcript.lines, c.output) << c.what << ", buffer " << size;
        EXPECT_EQ(completeNodes(table), c.nodes) << c.what << ", buffer " << size;
      }
    }
  }
}

// The loop writes straight into the record at index table.count, so NODEB's name, dial type, area
// code and one exchange stay in records[1] when the list ends two exchanges early. The count stays
// 1, which is what marks that record as incomplete. The end is met where an exchange is due, so
// the reading returns without a throw.
TEST(ReadExchangeListTest, NodeCutShortKeepsWhatWasReadButIsNotCounted) {
  MemorySource source("*NODEA\r\n7 1 303 220\r\n*NODEB\r\n10 3 415 555"sv);
  NodeTable table;
  readExchangeList(source, table);
  ASSERT_EQ(table.count, 1);
  EXPECT_EQ(table.records[1], makeNode(415, 10, "NODEB", {555}));
}

// A group's line and plain fields, then a field that fails: the record keeps
// what was read before it, as when the list ends there.
TEST(ReadExchangeListTest, NodeWithAFailingFieldKeepsWhatWasRead) {
  // The count of 20 leaves 5 after the full line, so 235 and 236 are taken before 40000 throws.
  // Their bits are still in the lanes of TakeExchanges at that moment; they reach the record
  // because readNodeFields catches the Failure, calls finish and throws again. Without that step
  // the record would have its name and numbers but no exchanges.
  MemorySource source(
      "*NODEA\r\n7 20 303\r\n"
      "220,221,222,223,224,225,226,227,228,229,230,231,232,233,234\r\n"
      "303\r\n235,236,40000\r\n"sv);
  NodeTable table;
  EXPECT_THROW(readExchangeList(source, table), Failure);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.records[0], makeNode(303, 7, "NODEA",
                                       {220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231,
                                        232, 233, 234, 235, 236}));
}

// An end of the list throws here, unlike in the cases that give kFormatError, because of where it
// falls. The loop tests atListEnd before the dial type, an area code and an exchange, but not
// before the count, so "7" alone makes the count's own reading fail. Trailing blanks are not yet
// the list's end to that test, so the field reader is called and finds nothing.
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
    for (const ListReader read : kListReaders) {
      MemorySource source(c.list);
      NodeTable table;
      testing::ReadingTranscript transcript;
      try {
        read(source, table, transcript, kListBufferSize);
        ADD_FAILURE() << c.what << ": no failure";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), c.kind) << c.what;
        EXPECT_EQ(failure.line(), c.line) << c.what;
      }
      // The node was announced before its fields were read, but a throw passes by endedInNode, so
      // no kFormatError line may follow.
      EXPECT_EQ(transcript.lines, progress("NODEA")) << c.what;
      EXPECT_EQ(table.count, 0) << c.what;
    }
  }
}

// A bad number names the column where its field starts, quoted as it
// stands; the end where a field is due names the node and the last line.
// The Failure's line, which zdxmake's console names, stays as ever.
TEST(ReadExchangeListTest, AFailureOfTheListSaysWhereAndWhy) {
  // For an end of the list the two line numbers can differ: after "*NODEA\r\n7\r\n" the Failure
  // carries 3, the line on which a field was due, while the detail names 2, the last line with
  // anything on it. Columns count from 1 and point at the field, not at the blanks before it: in
  // "7 2 303   99999,220" the 303 takes columns 5 to 7, three blanks follow, and the bad number
  // starts at 11.
  const struct {
    const char* what;
    std::string list;
    FailureKind kind;
    int line;  // the Failure's
    const char* detail;
  } cases[] = {
      {"a number too large, last on its line", "*NODEA\r\n7 2 303\r\n220 40000\r\n",
       FailureKind::kBadNumber, 3, "exch.lst:3:5: '40000' does not fit 16 bits"},
      {"after blanks, before a field", "*NODEA\r\n7 2 303   99999,220\r\n", FailureKind::kBadNumber,
       2, "exch.lst:2:11: '99999' does not fit 16 bits"},
      {"after another field read through its text", "*NODEA\r\n7 3 303 220.5 40000\r\n",
       FailureKind::kBadNumber, 2, "exch.lst:2:15: '40000' does not fit 16 bits"},
      {"on the line after one", "*NODEA\r\n7 2 303 220.5\r\n  40000\r\n", FailureKind::kBadNumber,
       3, "exch.lst:3:3: '40000' does not fit 16 bits"},
      {"a misused suffix at the end", "*NODEA\r\n7 1 303 2.5%", FailureKind::kBadNumber, 2,
       "exch.lst:2:9: '2.5%' is no valid number"},
      {"numbers joined by a tab", "*NODEA\r\n7 2 303\r\n\r\n220\t221", FailureKind::kBadNumber, 4,
       "exch.lst:4:1: '220\\t221' does not fit 16 bits"},
      {"a long field", "*NODEA\r\n7 1 303 " + std::string(30, '9') + "\r\n",
       FailureKind::kBadNumber, 2,
       "exch.lst:2:9: '999999999999999999999999...' (30 characters) does not fit 16 "
       "bits"},
      {"line ends of every kind", "*NODEA\n7 2\r303\n\n 40000\n", FailureKind::kBadNumber, 5,
       "exch.lst:5:2: '40000' does not fit 16 bits"},
      {"the end after the dial type", "*NODEA\r\n7", FailureKind::kUnexpectedEnd, 2,
       "exch.lst:2: the list ends where a field of node 'NODEA' (line 1) is due"},
      {"the end after the dial type and a line end", "*NODEB\r\n7 1 303 220\r\n*NODEA\r\n7\r\n",
       FailureKind::kUnexpectedEnd, 5,
       "exch.lst:4: the list ends where a field of node 'NODEA' (line 3) is due"},
      {"only blanks on the last line", "*NODEA\r\n7 2 303 220\r\n   ", FailureKind::kUnexpectedEnd,
       3, "exch.lst:3: the list ends where a field of node 'NODEA' (line 1) is due"},
      {"a Ctrl-Z after a line end", "*NODEA\r\n7\r\n\x1A 1 303 220", FailureKind::kUnexpectedEnd, 3,
       "exch.lst:2: the list ends where a field of node 'NODEA' (line 1) is due"},
  };
  for (const auto& c : cases) {
    for (std::size_t size : kLoopBufferSizes) {
      MemorySource source(c.list);
      NodeTable table;
      testing::ReadingTranscript transcript;
      try {
        // The name passed here must come back at the front of the detail, which is why this test
        // calls the overload that takes one and not the entries of kListReaders.
        readExchangeList(source, table, transcript, "exch.lst", size);
        ADD_FAILURE() << c.what << ": no failure";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), c.kind) << c.what << ", buffer " << size;
        EXPECT_EQ(failure.line(), c.line) << c.what << ", buffer " << size;
        EXPECT_STREQ(failure.what(), c.detail) << c.what << ", buffer " << size;
      }
    }
  }
}

// A node of count exchanges on lines of 15 after each area code, the last
// group cut short by what follows (the tail).
std::string denseNode(int count, int groups, std::string_view tail) {
  // The exchanges run from 200 to 999 and start again at 200, so 54 groups (810 fields) are enough
  // to name each of the 800 once. Nothing ties count to groups: a caller must pass a count above
  // groups * 15, or the node ends before the tail is reached.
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
      for (const ListReader read : kListReaders) {
        MemorySource source(list);
        NodeTable table;
        testing::ReadingTranscript transcript;
        try {
          read(source, table, transcript, size);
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
}

// 32767 is the largest count that fits 16 bits, and 2184 groups of 15 make 32760, so the seven
// exchanges of the tail bring it exactly to 0. One field counted too many or too few would end the
// node elsewhere, and its bits or the finding of NEXT1 would show it.
TEST(ReadExchangeListTest, DenseNodeReadsTheSameThroughEveryBuffer) {
  const std::string list =
      denseNode(32767, 2184, "220,221,222,223,224,225,226\r\n*NEXT1\r\n7 1 303 300");
  // The 32,760 exchanges before the tail go through the whole range about forty times, so the
  // expected record has the bit of each exchange from 200 to 999.
  NodeRecord expected = makeNode(303, 7, "DENSE", {});
  for (int exchange = kFirstExchange; exchange <= kLastExchange; ++exchange)
    setExchange(expected.exchangeBits, static_cast<std::int16_t>(exchange));
  for (std::size_t size : kLoopBufferSizes) {
    for (const ListReader read : kListReaders) {
      MemorySource source(list);
      NodeTable table;
      testing::ReadingTranscript transcript;
      read(source, table, transcript, size);
      EXPECT_EQ(transcript.lines, progress("DENSE") + progress("NEXT1")) << size;
      EXPECT_EQ(completeNodes(table),
                (std::vector<NodeRecord>{expected, makeNode(303, 7, "NEXT1", {300})}))
          << size;
    }
  }
}

// Lines of fifteen exchanges as lists are written, some of them values with
// no bit or no plain field, under counts that end inside a line or after
// it: zdxmake's reading must set the bits that reading each field sets, in
// the node it completes and in one cut short.
TEST(ReadExchangeListTest, GroupLinesSetTheBitsThatFieldByFieldReadingSets) {
  const std::vector<std::vector<std::string>> lines = {
      {"199", "199", "199", "199", "199", "199", "199", "199", "199", "199", "199", "199", "199",
       "199", "198"},
      {"200", "201", "202", "203", "204", "205", "206", "207", "208", "209", "210", "211", "212",
       "213", "214"},
      {"985", "986", "215", "216", "231", "232", "999", "998", "500", "501", "517", "516", "200",
       "200", "999"},
      {"100", "199", "099", "000", "001", "150", "200", "110", "215", "190", "216", "101", "231",
       "232", "199"},
      {"300", "301", "302", "1000", "303", "304", "305", "306", "307", "308", "309", "310", "311",
       "312", "313"},
      {"400", "401", "402", "403", "404", "405", "406", "407", "408", "409", "410", "411", "412",
       "413", "41"},
  };
  std::vector<std::string> lists;
  for (const char* separator : {",", " "}) {
    // The counts 0 and -3 stop after one group, and 7 ends inside the first line. 15, 30 and 90
    // end with a line, 90 with the last of the six; 16, 29 and 44 end one field after or before a
    // line's end. 32767 is never used up: the reading takes "*NEXT1" and the numbers after it as
    // exchanges and ends inside the node.
    for (const int count : {0, -3, 7, 15, 16, 29, 30, 44, 90, 32767}) {
      std::string list = "*LINES\r\n7 " + std::to_string(count) + "\r\n";
      for (const auto& line : lines) {
        list += "987\r\n";  // whose bit no line sets
        for (std::size_t at = 0; at < line.size(); ++at)
          list += line[at] + (at + 1 < line.size() ? separator : "\r\n");
      }
      lists.push_back(list + "987\r\n*NEXT1\r\n7 1 303 300\r\n");
    }
  }
  // Fifteen three-digit exchanges with their separators take 59 bytes, or 61 with CR LF. The sizes
  // from 60 to 70 therefore go, a byte at a time, from just too small for such a line with its end
  // to a little more than it needs.
  std::vector<std::size_t> sizes(std::begin(kLoopBufferSizes), std::end(kLoopBufferSizes));
  for (std::size_t size = 60; size <= 70; ++size)
    sizes.push_back(size);
  for (const std::string& list : lists) {
    for (const std::size_t size : sizes) {
      NodeTable tables[2];
      std::string outputs[2];
      for (int reader = 0; reader < 2; ++reader) {
        MemorySource source(list);
        testing::ReadingTranscript transcript;
        kListReaders[reader](source, tables[reader], transcript, size);
        outputs[reader] = transcript.lines;
      }
      EXPECT_EQ(outputs[0], outputs[1]) << list << " buffer " << size;
      EXPECT_EQ(tables[0].count, tables[1].count) << list << " buffer " << size;
      // Compares the whole array and not just the complete nodes, so that the record of a node cut
      // short, which the count of 32767 produces, must agree bit for bit too.
      EXPECT_EQ(tables[0].records, tables[1].records) << list << " buffer " << size;
    }
  }
}

// Values without a bit among plain fields taken many at a time, at every
// place of a group: below the first exchange, past the last, four digits.
TEST(ReadExchangeListTest, PlainFieldsOutsideTheExchangesSetNoBit) {
  // The value without a bit still uses up one of the 15. If it were not counted, the reading would
  // look for a fifteenth exchange, meet the list's end and leave the table with no complete node.
  for (const char* outside : {"199", "1000", "1001", "9999", "0"}) {
    for (std::size_t at = 0; at < 15; ++at) {
      std::string fields;
      NodeRecord expected = makeNode(303, 7, "NODEA");
      for (std::size_t place = 0; place < 15; ++place) {
        const auto exchange = static_cast<std::int16_t>(300 + place);
        fields += (place == at ? std::string(outside) : std::to_string(exchange)) + ",";
        if (place != at)
          setExchange(expected.exchangeBits, exchange);
      }
      const std::string list = "*NODEA\r\n7 15 303\r\n" + fields + "\r\n";
      MemorySource source(list);
      NodeTable table;
      readExchangeList(source, table);
      EXPECT_EQ(completeNodes(table), std::vector<NodeRecord>{expected}) << outside << " at " << at;
    }
  }
}

// The vector paths work out an exchange's bit with constants of their own:
// each exchange 200 to 999, at each place among values without a bit, must
// set the one bit that exchangeBit gives, and those values none.
const std::int16_t kWithoutBit[] = {-32768, -1, 0, 1, 99, 199, 1000, 1001, 9999, 32767};

ExchangeBitmap bitmapOf(std::int16_t exchange) {
  ExchangeBitmap bits{};
  setExchange(bits, exchange);
  return bits;
}

// The place is the exchange modulo the count, so successive exchanges move through the places:
// with a count of 5, 203 stands at place 3 and 204 at place 4.
TEST(TakeExchangesTest, PlainFieldsSetTheBitOfTheOneRule) {
  for (int exchange = kFirstExchange; exchange <= kLastExchange; ++exchange) {
    const auto value = static_cast<std::int16_t>(exchange);
    for (std::size_t count = 1; count <= kPlainValuesRoom; ++count) {
      std::int16_t values[kPlainValuesRoom];
      // Fills the array to its full room and not just to the count, since the span handed over
      // must stand in kPlainValuesRoom values. Adding count to the index changes which bitless
      // values surround the exchange from one count to the next.
      for (std::size_t at = 0; at < kPlainValuesRoom; ++at)
        values[at] = kWithoutBit[(at + count) % std::size(kWithoutBit)];
      const std::size_t place = static_cast<std::size_t>(exchange) % count;
      values[place] = value;
      // Past the count, an exchange is no field: it sets nothing.
      if (count < kPlainValuesRoom)
        values[count] = static_cast<std::int16_t>(exchange == kLastExchange ? 200 : exchange + 1);
      exchange_list_detail::TakeExchanges take;
      take(std::span<const std::int16_t>(values, count));
      // Must start at zero, because finish joins the lanes into it by OR and clears nothing.
      ExchangeBitmap bits{};
      take.finish(bits);
      ASSERT_EQ(bits, bitmapOf(value)) << exchange << " at " << place << " of " << count;
    }
  }
}

TEST(ReadExchangeListTest, GroupLinesSetTheBitOfTheOneRule) {
  const char* const withoutBit[] = {"000", "001", "099", "100", "150", "199"};
  // A table holds kMaxNodes nodes, so the 800 exchanges are spread over several lists, one node
  // for each exchange. With 76 nodes to a list the last one starts at 960 and std::min ends it at
  // 999.
  for (int first = kFirstExchange; first <= kLastExchange; first += kMaxNodes) {
    std::string list;
    std::vector<NodeRecord> expected;
    const int last = std::min(first + kMaxNodes - 1, int{kLastExchange});
    for (int exchange = first; exchange <= last; ++exchange) {
      // Adding 1000 gives names of exactly five characters, N1200 to N1999, as the loop copies
      // five characters of a header line and no more.
      const std::string name = "N" + std::to_string(1000 + exchange);
      list += "*" + name + "\r\n7,15\r\n303\r\n";
      const int place = exchange % kExchangesPerGroup;
      for (int at = 0; at < kExchangesPerGroup; ++at) {
        list +=
            at == place
                ? std::to_string(exchange)
                : std::string(
                      withoutBit[static_cast<std::size_t>(exchange + at) % std::size(withoutBit)]);
        list += at + 1 < kExchangesPerGroup ? "," : "\r\n";
      }
      expected.push_back(makeNode(303, 7, name, {static_cast<std::int16_t>(exchange)}));
    }
    MemorySource source(list);
    NodeTable table;
    readExchangeList(source, table);
    ASSERT_EQ(completeNodes(table), expected) << "exchanges from " << first;
  }
}

// The counts are a table just full, one node too many and many too many. At 76 the remark after
// the last node is not a header line, so the reading ends quietly: a full table alone is no reason
// for tooManyNodes.
TEST(ReadExchangeListTest, StopsAtAHeaderLineBeyondTheLastRecord) {
  for (int count : {76, 77, 200}) {
    const std::string list = testing::numberedNodes(count) + "trailing remark\r\n";
    for (const ListReader read : kListReaders) {
      MemorySource source(list);
      NodeTable table;
      testing::ReadingTranscript transcript;
      read(source, table, transcript, kListBufferSize);
      std::string expected;
      for (int i = 0; i < kMaxNodes; ++i)
        expected += progress(testing::numberedName(i));
      if (count > kMaxNodes)
        expected += testing::kTooManyNodesLine;
      // The nodes announced stop at the table's size, because the loop tests for room before it
      // calls node; the first header line beyond it is reported as dropped and not as found.
      EXPECT_EQ(transcript.lines, expected) << count;
      // The first node dropped, on its header's line, and how many are.
      EXPECT_EQ(transcript.droppedNodes,
                count > kMaxNodes ? "N1076 153 " + std::to_string(count - kMaxNodes) : "")
          << count;
      ASSERT_EQ(table.count, kMaxNodes) << count;
      EXPECT_EQ(table.records[75], makeNode(303, 7, "N1075", {275}));
    }
  }
}

}  // namespace
}  // namespace zdx
