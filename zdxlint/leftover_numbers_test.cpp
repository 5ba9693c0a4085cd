/*
 * Checks that the count for a line follows from its first field, and that cutting the same bytes
 * into different runs never changes it.
 */
#include "zdxlint/leftover_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zdx {
namespace {

// runLength must be above 0 or the loop would not advance. The last run may be shorter, as substr
// stops at the line's end.
std::int64_t numbersIn(const std::string& line, std::size_t runLength) {
  LeftoverNumbers numbers;
  for (std::size_t at = 0; at < line.size(); at += runLength)
    numbers(std::string_view(line).substr(at, runLength));
  return numbers.finish();
}

TEST(LeftoverNumbersTest, CountsTheNumbersOfALineThatBeginsWithOne) {
  struct Case {
    std::string line;
    std::int64_t numbers;
  };
  const Case cases[] = {
      {"252,253", 2},
      {"252,253 north", 2},
      {"252 north 253", 2},
      {",252,253", 2},
      {"252,,253", 2},
      {"   252", 1},
      {"\t252", 1},
      {"352;353", 1},
      {"70000", 1},
      {"1e999", 1},
      {std::string(70000, '9') + " 220", 2},
      {"Remarks 300 and 301", 0},
      {"north 252", 0},
      {"", 0},
      {" , ,", 0},
      {"*NODE 252", 0},
  };
  // The + 1 on the longest run keeps it above 0 for the empty line.
  for (const Case& c : cases) {
    // Runs of one byte, of a few and the whole line read alike.
    for (std::size_t run : {std::size_t{1}, std::size_t{3}, c.line.size() + 1})
      EXPECT_EQ(numbersIn(c.line, run), c.numbers) << c.line.substr(0, 40) << " in runs of " << run;
  }
  // Each number takes four bytes with its comma, so a run of 16 holds four whole fields.
  std::string many;
  for (int i = 0; i < 70; ++i)
    many += std::to_string(300 + i) + ",";
  EXPECT_EQ(numbersIn(many, 16), 70);
}

}  // namespace
}  // namespace zdx
