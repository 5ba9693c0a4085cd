#include "zdxseek/number_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zdx {
namespace {

// Each line as "NUMBER:LENGTH:HEAD".
std::vector<std::string> linesOf(const std::vector<std::string_view>& reads) {
  std::vector<std::string> lines;
  const auto onLine = [&](const InputLine& line) {
    lines.push_back(std::to_string(line.number) + ":" + std::to_string(line.length) + ":" +
                    std::string(line.head));
  };
  LineSplitter splitter;
  for (std::string_view read : reads)
    splitter.feed(read, onLine);
  splitter.finish(onLine);
  return lines;
}

// Whatever the reads the bytes come in, the lines are the same: a CR LF
// parted between two reads is one line end.
TEST(LineSplitterTest, LinesEndAtCrLfCrOrLfWhereverTheReadsPart) {
  const std::string_view input = "415-392\r\n\r303 511\n\n\r\n415.280\r\r\nlast";
  const std::vector<std::string> expected = {
      "1:7:415-392", "2:0:", "3:7:303 511", "4:0:", "5:0:", "6:7:415.280", "7:0:", "8:4:last"};
  EXPECT_EQ(linesOf({input}), expected);
  for (std::size_t cut = 0; cut <= input.size(); ++cut) {
    for (std::size_t second = cut; second <= input.size(); ++second) {
      SCOPED_TRACE(std::to_string(cut) + " " + std::to_string(second));
      ASSERT_EQ(
          linesOf({input.substr(0, cut), input.substr(cut, second - cut), input.substr(second)}),
          expected);
    }
  }
}

TEST(LineSplitterTest, TheEndsOfTheInput) {
  EXPECT_EQ(linesOf({}), std::vector<std::string>{});
  EXPECT_EQ(linesOf({"a\r"}), std::vector<std::string>{"1:1:a"});
  EXPECT_EQ(linesOf({"a\r\n"}), std::vector<std::string>{"1:1:a"});
  EXPECT_EQ(linesOf({"a\n\r"}), (std::vector<std::string>{"1:1:a", "2:0:"}));
}

// A line longer than any number keeps its first bytes and its length.
TEST(LineSplitterTest, ALongLineKeepsItsHeadAndItsLength) {
  const std::string line(LineSplitter::kStoredBytes + 50, 'x');
  const std::string head =
      "1:" + std::to_string(line.size()) + ":" + std::string(LineSplitter::kStoredBytes, 'x');
  EXPECT_EQ(linesOf({line + "\n"}), std::vector<std::string>{head});
  EXPECT_EQ(linesOf({line.substr(0, 30), line.substr(30, 90), line.substr(120) + "\n"}),
            std::vector<std::string>{head});
}

}  // namespace
}  // namespace zdx
