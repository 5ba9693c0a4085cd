#include "system/console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/string_sink.h"

namespace zdx {
namespace {

TEST(ConsoleTest, LinesEndWithCarriageReturnAndLineFeed) {
  StringSink sink;
  Console console(sink);
  console.printLine("one");
  console.endLine();
  console.printBlanks(3);
  console.print("two");
  EXPECT_EQ(sink.bytes(), "one\r\n\r\n   two");
  EXPECT_EQ(console.column(), 6);
}

TEST(ConsoleTest, PieceThatDoesNotFitStartsANewLine) {
  const struct {
    int before;        // characters already on the line
    std::size_t size;  // of the next piece
    bool newLine;
  } cases[] = {
      {0, 100, false},                                 // nothing on the line yet: written as it is
      {70, 10, false},                                 // exactly fills the room
      {70, 11, true},  {79, 1, false}, {80, 1, true},  // the line is full
      {1, 80, true},
  };
  for (const auto& c : cases) {
    StringSink sink;
    Console console(sink);
    console.print(std::string(static_cast<std::size_t>(c.before), 'a'));
    console.print(std::string(c.size, 'b'));
    const std::string expected = std::string(static_cast<std::size_t>(c.before), 'a') +
                                 (c.newLine ? "\r\n" : "") + std::string(c.size, 'b');
    EXPECT_EQ(sink.bytes(), expected) << c.before << "+" << c.size;
  }
}

TEST(ConsoleTest, BellAndControlBytesMoveNoColumn) {
  StringSink sink;
  Console console(sink);
  console.print("ab");
  console.bell();
  console.writeControl("\x1b[K");
  EXPECT_EQ(console.column(), 2);
  EXPECT_EQ(sink.bytes(), "ab\x07\x1b[K");
}

TEST(ConsoleTest, ColumnWrapsLikeAnEightyColumnScreen) {
  EXPECT_EQ(Console::columnAfter(0, 80), 80);
  EXPECT_EQ(Console::columnAfter(0, 81), 1);
  EXPECT_EQ(Console::columnAfter(12, 100), 32);
  EXPECT_EQ(Console::columnAfter(80, 80), 80);
  EXPECT_EQ(Console::columnAfter(80, 0), 80);
}

TEST(ConsoleTest, BannerHasNineLines) {
  StringSink sink;
  Console console(sink);
  printBanner(console, "TITLE");
  const std::string& b = sink.bytes();
  EXPECT_EQ(b.substr(0, 13), "\r\n\r\nTITLE\r\n\r\n");
  EXPECT_EQ(b.substr(b.size() - 4), "\r\n\r\n");
  std::size_t lines = 0;
  for (std::size_t at = b.find("\r\n"); at != std::string::npos; at = b.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 9u);
  EXPECT_NE(b.find("\r\n" + std::string(22, ' ') + "ZDX Coverage Tools\r\n"), std::string::npos);
  EXPECT_NE(b.find("\r\n" + std::string(25, ' ') + "Version "), std::string::npos);
}

RecordedLine recorded(std::string_view text, bool endLine) {
  RecordedLine line;
  LineRecorder recorder(line);
  Console console(recorder);
  console.print(text);
  if (endLine)
    console.endLine();
  recorder.finish();
  return line;
}

// A recorded line is written whole exactly where printing its text would move
// nothing: from every column, it gives the bytes of print() and endLine(), or
// nothing at all.
TEST(ConsoleTest, KeptLineIsWrittenWholeOnlyWhereItFitsTheRoomLeft) {
  const std::string longest(RecordedLine::kCapacity - kLineEnd.size() - 1, 'k');
  for (const std::string& text : {std::string("abc"), longest, std::string()}) {
    const RecordedLine line = recorded(text, true);
    for (int column = 0; column <= Console::kLineWidth; ++column) {
      StringSink sink;
      Console console(sink);
      console.writeText(std::string(static_cast<std::size_t>(column), 'x'));
      const bool written = console.printRecorded(line);
      EXPECT_EQ(written, static_cast<std::size_t>(column) + text.size() <= 80u)
          << text.size() << " at " << column;
      EXPECT_EQ(sink.bytes(), std::string(static_cast<std::size_t>(column), 'x') +
                                  (written ? text + "\r\n" : ""));
      EXPECT_EQ(console.column(), written ? 0 : column);
    }
  }
}

TEST(ConsoleTest, LineTooLongForItsBlockOrNotEndedIsNeverWrittenWhole) {
  const std::string justTooLong(RecordedLine::kCapacity - kLineEnd.size(), 'k');
  const std::string tooLong(RecordedLine::kCapacity + 10, 'k');
  for (const RecordedLine& line :
       {recorded(justTooLong, true), recorded(tooLong, true), recorded("abc", false)}) {
    StringSink sink;
    Console console(sink);
    EXPECT_FALSE(console.printRecorded(line));
    EXPECT_EQ(sink.bytes(), "");
  }
}

// What has reached the file so far.
std::string fileBytes(int fd) {
  struct stat status {};
  EXPECT_EQ(fstat(fd, &status), 0);
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  EXPECT_EQ(pread(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  return bytes;
}

// Pieces that end short of the buffer's end, exactly at it, and beyond it, by
// a little and by more than a whole buffer. The bytes go out only whole
// buffers at a time until the flush.
TEST(FdSinkTest, PiecesAcrossTheBufferEndArriveWholeAndInOrder) {
  constexpr std::size_t kCapacity = 8;
  const std::vector<std::vector<std::size_t>> cases = {
      {7, 1}, {8}, {9}, {3, 5, 1}, {7, 2, 7}, {17}, {1, 24, 1}, {0, 8, 0}, {16, 16},
  };
  for (const auto& sizes : cases) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int fd = fileno(file);
    std::string expected;
    {
      FdSink sink(fd, kCapacity);
      char next = 'a';
      for (const std::size_t size : sizes) {
        std::string piece;
        for (std::size_t i = 0; i < size;
             ++i, next = next == 'z' ? 'a' : static_cast<char>(next + 1))
          piece.push_back(next);
        sink.write(piece);
        expected += piece;
        EXPECT_EQ(fileBytes(fd), expected.substr(0, expected.size() - expected.size() % kCapacity))
            << testing::PrintToString(sizes);
      }
      sink.flush();
      EXPECT_EQ(fileBytes(fd), expected) << testing::PrintToString(sizes);
      EXPECT_FALSE(sink.lost());
    }
    std::fclose(file);
  }
}

// Blocks copied whole while the buffer has room for a whole block, and handed
// to overflow() when it has not: only each block's own bytes arrive, in order.
TEST(FdSinkTest, BlocksArriveAsTheirOwnBytesWithRoomAndWithout) {
  constexpr std::size_t kCapacity = 100;
  std::array<char, 16> block;
  block.fill('#');
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string expected;
  {
    FdSink sink(fileno(file), kCapacity);
    for (std::size_t size = 0; size < 60; ++size) {
      const std::size_t used = size % block.size();
      for (std::size_t i = 0; i < used; ++i)
        block[i] = static_cast<char>('a' + (size + i) % 26);
      sink.writeBlock(block, used);
      expected.append(block.data(), used);
    }
    sink.flush();
  }
  EXPECT_EQ(fileBytes(fileno(file)), expected);
  std::fclose(file);
}

}  // namespace
}  // namespace zdx
