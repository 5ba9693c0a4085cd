#include "zdxlint/list_end_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/memory_source.h"

namespace zdx {
namespace {

// Bytes pass unchanged, read in pieces of any size, and only those after the
// first Ctrl-Z count, a CR LF cut between two reads as one line end.
TEST(ListEndWatchTest, CountsTheBytesAndLinesAfterTheFirstCtrlZ) {
  const struct {
    std::string bytes;
    std::int64_t after;
    std::int64_t lines;
  } cases[] = {
      {"*NODEA\r\n7 1 303 220\r\n", 0, 0},
      {"*NODEA\r\n\x1A", 0, 0},
      {"*NODEA\r\n\x1A\r\n", 2, 1},
      {"\x1A"
       "a\r\nb\rc\nd",
       8, 4},
      {"x\x1A\r\n\r\n\x1A\n", 6, 3},
      {"\x1A\r\r\n\n", 4, 3},
  };
  for (const auto& c : cases) {
    // Pieces of 0 bytes: drain() reads it all.
    for (std::size_t piece : {0u, 1u, 2u, 3u}) {
      MemorySource source(c.bytes);
      ListEndWatch watch(source);
      std::string passed;
      std::vector<char> buffer(piece);
      if (piece > 0) {
        for (std::size_t got; (got = watch.read(buffer.data(), piece)) > 0;)
          passed.append(buffer.data(), got);
        EXPECT_EQ(passed, c.bytes) << piece;
      }
      watch.drain();
      EXPECT_EQ(watch.bytesAfter(), c.after) << ::testing::PrintToString(c.bytes) << piece;
      EXPECT_EQ(watch.linesAfter(), c.lines) << ::testing::PrintToString(c.bytes) << piece;
    }
  }
}

}  // namespace
}  // namespace zdx
