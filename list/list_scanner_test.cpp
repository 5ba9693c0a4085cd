#include "list/list_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "list/list_format.h"
#include "system/failure.h"
#include "system/memory_source.h"

namespace zdx {
namespace {

using namespace std::string_view_literals;

// Small buffers put every refill boundary inside lines, fields and CR LF pairs.
const std::size_t kBufferSizes[] = {1, 2, 3, 5, kListBufferSize};

std::vector<std::string> allLines(std::string_view bytes, std::size_t bufferSize) {
  MemorySource source(bytes);
  ListScanner list(source, bufferSize);
  std::vector<std::string> lines;
  while (!list.atListEnd()) {
    const ListLine line = list.readListLine(1000);
    EXPECT_EQ(line.head.size(), line.length);
    lines.push_back(line.head);
  }
  return lines;
}

struct LineCase {
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(ListScannerTest, CutsLinesAtCrLfCrOrLf) {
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
    for (std::size_t size : kBufferSizes) {
      EXPECT_EQ(allLines(c.bytes, size), c.lines)
          << ::testing::PrintToString(c.bytes) << " buffer " << size;
    }
  }
}

TEST(ListScannerTest, LongLineKeepsOnlyItsHead) {
  const std::string bytes = "*ABCDE" + std::string(1'000'000, 'x') + "\r\nnext";
  MemorySource source(bytes);
  ListScanner list(source, 4096);
  const ListLine line = list.readListLine(kMinHeaderLength);
  EXPECT_EQ(line.head, "*ABCDE");
  EXPECT_EQ(line.length, 1'000'006u);
  EXPECT_EQ(list.line(), 2);
  EXPECT_EQ(list.readListLine(kMinHeaderLength).head, "next");
}

// Past two thousand million lines the numbers go on: reading that many in a
// unit test would take seconds, so the type they come in is held instead, from
// the list to the failure that carries them (make_program_test prints one).
static_assert(std::is_same_v<decltype(std::declval<const ListScanner&>().line()), std::int64_t>);
static_assert(std::is_same_v<decltype(std::declval<const Failure&>().line()), std::int64_t>);

TEST(ListScannerTest, CountsLinesAsTheyEnd) {
  MemorySource source("a\r\nb\nc\rd\r\n"sv);
  ListScanner list(source);
  for (int line = 1; line <= 4; ++line) {
    EXPECT_EQ(list.line(), line);
    list.readListLine(10);
  }
  EXPECT_EQ(list.line(), 5);
}

struct FieldCase {
  std::string bytes;
  std::vector<std::string> texts;
  std::vector<std::int64_t> lines;  // line() before each read
};

TEST(ListScannerTest, SplitsFieldsAtCommasBlanksAndLineEnds) {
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
      ListScanner list(source, size);
      std::vector<std::string> texts;
      std::vector<std::int64_t> lines;
      while (!list.atListEnd()) {
        lines.push_back(list.line());
        texts.emplace_back(list.readFieldText());
      }
      EXPECT_EQ(texts, c.texts) << ::testing::PrintToString(c.bytes) << " buffer " << size;
      EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.bytes) << " buffer " << size;
    }
  }
}

TEST(ListScannerTest, FieldAfterLineSeparatorLeavesRestOfLineForLineReader) {
  MemorySource source("15 234 junk\r\n*NEXT1\r\n"sv);
  ListScanner list(source);
  EXPECT_EQ(list.readFieldText(), "15");
  EXPECT_EQ(list.readFieldText(), "234");
  EXPECT_EQ(list.readListLine(10).head, "junk");
  EXPECT_EQ(list.readListLine(10).head, "*NEXT1");
}

TEST(ListScannerTest, OverlongFieldIsCutAndTheRestPassedOver) {
  const std::string bytes = std::string(kMaxFieldText + 1000, 'x') + " 5";
  MemorySource source(bytes);
  ListScanner list(source);
  EXPECT_EQ(list.readFieldText().size(), kMaxFieldText);
  EXPECT_EQ(list.readFieldText(), "5");
}

TEST(ListScannerTest, ListEndingWhereAFieldMustBeginIsUnexpectedEnd) {
  const struct {
    std::string bytes;
    int line;
  } cases[] = {{"", 1}, {"   ", 1}, {"7\r\n", 2}, {"7\r\n  ", 2}, {"7\r\n\x1A", 2}, {"7 \x1A", 1}};
  for (const auto& c : cases) {
    MemorySource source(c.bytes);
    ListScanner list(source);
    try {
      while (true)
        list.readFieldText();
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kUnexpectedEnd) << ::testing::PrintToString(c.bytes);
      EXPECT_EQ(failure.line(), c.line) << ::testing::PrintToString(c.bytes);
    }
  }
}

TEST(ListScannerTest, ReadsNothingMoreAfterCtrlZ) {
  class CountingSource : public ByteSource {
   public:
    std::size_t read(char* buffer, std::size_t size) override {
      ++reads;
      std::fill_n(buffer, size, reads == 1 ? '\x1A' : '*');
      return size;
    }
    int reads = 0;
  } source;
  ListScanner list(source, 16);
  EXPECT_TRUE(list.atListEnd());
  EXPECT_TRUE(list.atListEnd());
  EXPECT_TRUE(list.readListLine(10).head.empty());
  EXPECT_EQ(source.reads, 1);
}

// The lines that begin with '*' and the line number each starts on, then
// the line number at the end: by the header search, or by reading every line.
std::vector<std::string> starredLines(std::string_view bytes, std::size_t bufferSize, bool search) {
  MemorySource source(bytes);
  ListScanner list(source, bufferSize);
  std::vector<std::string> lines;
  while (search ? list.skipToLineStartingWith('*') : !list.atListEnd()) {
    const std::int64_t number = list.line();
    const ListLine line = list.readListLine(1000);
    if (!line.head.empty() && line.head.front() == '*')
      lines.push_back(std::to_string(number) + ":" + line.head);
  }
  lines.push_back("end " + std::to_string(list.line()));
  return lines;
}

TEST(ListScannerTest, HeaderSearchStopsWhereReadingEveryLineFindsAStar) {
  // Remark lines longer than the search's runs, with and without a '*'
  // somewhere in them, ending in CR LF, CR or LF.
  std::string remarks;
  for (int i = 0; i < 40; ++i)
    remarks += std::string(static_cast<std::size_t>(i * 37 % 300), 'r') + "\r\n";
  std::string unixRemarks = remarks;
  std::replace(unixRemarks.begin(), unixRemarks.end(), '\r', '\n');
  std::string macRemarks;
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

TEST(ListScannerTest, ReadsPlainFieldsUpToTheFirstOtherOne) {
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
      // Fields that take the general path, each stopping the reading at once.
      {"220.5,221,222,", 10, {}, "220.5", 1},
      {"-7,221,222,223,", 10, {}, "-7", 1},
      {"220\t221,222,223,", 10, {}, "220\t221", 1},
      {"220%,221,222,", 10, {}, "220%", 1},
      {",221,222,223,", 10, {}, "", 1},
      {"  220,221,222,", 10, {}, "220", 1},  // blanks before a field are the general path's
      // Blanks then a line end: one separator.
      {"220  \n221,222,", 10, {220, 221}, "222", 2},
      // A Ctrl-Z cuts the buffer, so the last field before it is never plain.
      {"220,221,222\x1A,223,224,225", 10, {220, 221}, "222", 1},
  };
  for (const auto& c : cases) {
    MemorySource source(c.bytes);
    ListScanner list(source);
    list.atListEnd();  // fills the buffer
    const std::span<const std::int16_t> read = list.readPlainFields(c.most);
    const std::vector<int> values(read.begin(), read.end());
    EXPECT_EQ(values, c.values) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(list.line(), c.line) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(list.readFieldText(), c.next) << ::testing::PrintToString(c.bytes);
  }
}

// The fields of bytes, as the values of the plain ones and the texts of the
// others, then the line number at the end: by readPlainFields(most) wherever
// it reads any, or with most 0 by readFieldText alone.
std::vector<std::string> fieldsRead(std::string_view bytes, std::size_t bufferSize,
                                    std::size_t most) {
  MemorySource source(bytes);
  ListScanner list(source, bufferSize);
  std::vector<std::string> fields;
  while (!list.atListEnd()) {
    if (const std::span<const std::int16_t> values = list.readPlainFields(most); !values.empty()) {
      for (const std::int16_t value : values)
        fields.push_back(std::to_string(value));
      continue;
    }
    const std::string text(list.readFieldText());
    const bool plain =
        !text.empty() && text.size() <= 4 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    fields.push_back(plain ? std::to_string(std::stoi(text)) : "'" + text + "'");
  }
  fields.push_back("end " + std::to_string(list.line()));
  return fields;
}

TEST(ListScannerTest, PlainFieldsReadAsTheGeneralPathReadsThem) {
  const std::string cases[] = {
      "220,221,222,223,224,225,226,227,228,229,230,231,232,233,234\r\n303\r\n235,236\r\n",
      "220,221\r222,223\n224,225\n\r226,227\r\r\n228,229,\r\n,230,231",
      "220,221  ,222,223,   224 225 226,227   \r\n228,229",
      "0220,0221,022,22,2,220,221,0,00,000,",
      "220,221,22.5,223,224,-22,225,2210,222,223,",
      "220.221,222,223,220+221,-22,223,220%221,222,223,",
      "220,221 ,222,223\t224,225,22a,226,227,&H1F,",
      "999,1000,200,199,99999,12345,1,2,3,4,",
      "220,221,222,223\x1A,224,225",
      "220,221,222,22",
      "220\r\r\n221\r222\n\r223\r\n2200\r\n22\r\n220 \r\n221\r\n\r\n224\r\n",
      "220,221,222,223,",
  };
  for (const std::string& bytes : cases) {
    const std::vector<std::string> expected = fieldsRead(bytes, kListBufferSize, 0);
    for (const std::size_t most :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{15}}) {
      for (std::size_t size = 1; size <= 20; ++size) {
        EXPECT_EQ(fieldsRead(bytes, size, most), expected)
            << ::testing::PrintToString(bytes) << " buffer " << size << " most " << most;
      }
      EXPECT_EQ(fieldsRead(bytes, kListBufferSize, most), expected)
          << ::testing::PrintToString(bytes) << " most " << most;
    }
  }
}

// A group's line as lists are written, fifteen exchanges of three digits,
// and lines that miss that shape by one byte or field: each must read as the
// general path reads it, with the group-line path's 64 bytes cut by the buffer's
// end at every place.
std::vector<std::string> groupLineNearMisses() {
  std::vector<std::string> fields;
  for (int exchange = 220; exchange < 235; ++exchange)
    fields.push_back(std::to_string(exchange));
  const auto line = [](const std::vector<std::string>& texts, const std::string& separator,
                       const std::string& end) {
    std::string text;
    for (std::size_t at = 0; at < texts.size(); ++at)
      text += texts[at] + (at + 1 < texts.size() ? separator : end);
    return text;
  };
  std::vector<std::string> lines = {line(fields, ",", "\r\n"), line(fields, " ", "\r\n")};
  for (const std::string end : {"\n", "\r", "\r\r\n", " \r\n", ",\r\n", "\r\x1A\n"})
    lines.push_back(line(fields, ",", end));
  for (std::size_t at = 0; at < fields.size(); ++at) {
    for (const std::string other :
         {"22", "2200", "199", "100", "099", "000", "999", "2a0", "22 "}) {
      std::vector<std::string> changed = fields;
      changed[at] = other;
      lines.push_back(line(changed, ",", "\r\n"));
    }
  }
  const std::string written = lines[0];
  for (std::size_t at = 0; at < written.size(); ++at) {
    for (const char other : {' ', ',', '\t', '\r', '\n', '\x1A', '0', '/', ':'}) {
      std::string changed = written;
      changed[at] = other;
      lines.push_back(changed);
    }
    std::string widened = written;
    widened.insert(at, 1, written[at] == ',' ? ' ' : ',');
    lines.push_back(widened);
  }
  return lines;
}

TEST(ListScannerTest, GroupLinesReadAsTheGeneralPathReadsThem) {
  const std::string after = "303\r\n220,221\r\n";
  for (const std::string& line : groupLineNearMisses()) {
    const std::string bytes = line + line + after;
    const std::vector<std::string> expected = fieldsRead(bytes, kListBufferSize, 0);
    for (const std::size_t most : {std::size_t{14}, std::size_t{15}, std::size_t{16}}) {
      EXPECT_EQ(fieldsRead(bytes, kListBufferSize, most), expected)
          << ::testing::PrintToString(bytes) << " most " << most;
    }
    for (std::size_t size = 60; size <= 130; ++size) {
      EXPECT_EQ(fieldsRead(bytes, size, 15), expected)
          << ::testing::PrintToString(bytes) << " buffer " << size;
    }
  }
}

}  // namespace
}  // namespace zdx

namespace zdx {
namespace {

// Where the next character stands, from the bytes themselves.
struct Place {
  std::int64_t offset;
  std::int64_t lineStart;
  friend bool operator==(const Place&, const Place&) = default;
};

Place placeIn(std::string_view bytes, std::int64_t offset) {
  const std::string_view before = bytes.substr(0, static_cast<std::size_t>(offset));
  const std::size_t end = before.find_last_of("\r\n");
  return {offset, end == std::string_view::npos ? 0 : static_cast<std::int64_t>(end) + 1};
}

// Offsets and columns follow the reading through every refill: lines and
// fields read in turn, the blanks before a field passed first.
TEST(ListScannerTest, TellsWhereTheNextCharacterStandsThroughEveryBuffer) {
  const std::string cases[] = {
      "a,b\r\nc d\re\nf",
      "*NODEA\r\n7 2 303\r\n   220   ,221\r\n",
      "12345678901234567890 x\r\r\n\n\n  y,,z",
      std::string(300, 'r') + "\r\n1 2 3\r\n" + std::string(70, ' ') + "4\x1A" + "after",
  };
  for (const std::string& bytes : cases) {
    const std::string_view read = std::string_view(bytes).substr(0, bytes.find(kListEndMark));
    for (std::size_t size : kBufferSizes) {
      MemorySource source(bytes);
      ListScanner list(source, size);
      for (int step = 0; !list.atListEnd(); ++step) {
        if (step % 3 == 0) {
          list.readListLine(2);
        } else {
          list.passBlanks();
          const Place before{list.offset(), list.lineStart()};
          ASSERT_EQ(before, placeIn(read, before.offset)) << bytes << ", buffer " << size;
          EXPECT_EQ(list.column(), before.offset - before.lineStart + 1);
          if (!list.atListEnd()) {
            EXPECT_NE(read[static_cast<std::size_t>(before.offset)], ' ');
            EXPECT_FALSE(list.ahead().empty());
            EXPECT_EQ(list.ahead().front(), read[static_cast<std::size_t>(before.offset)]);
          }
          try {
            list.readFieldText();
          } catch (const Failure&) {
          }
        }
        const Place after{list.offset(), list.lineStart()};
        ASSERT_EQ(after, placeIn(read, after.offset)) << bytes << ", buffer " << size;
      }
      EXPECT_EQ(list.offset(), static_cast<std::int64_t>(read.size()));
    }
  }
}

}  // namespace
}  // namespace zdx
