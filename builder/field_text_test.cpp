#include "builder/field_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "coverage/failure.h"
#include "coverage/number_reading.h"

namespace zdx {
namespace {

std::string kept(std::string_view field) {
  FieldText text;
  for (char c : field)
    text.push(c);
  return std::string(text.text());
}

// What the list makes of a field's text: its value, or "bad".
std::string outcome(std::string_view text) {
  try {
    return std::to_string(roundToInt16(parseNumber(text)));
  } catch (const Failure&) {
    return "bad";
  }
}

TEST(FieldTextTest, ShortensRunsThatChangeNothing) {
  const struct {
    std::string field;
    std::string kept;
  } cases[] = {
      {"", ""},
      {"220", "220"},
      {"000220", "0220"},
      {"-000.5", "-0.5"},
      {"&H0001F", "&H01F"},
      {"&O\t\t\t0017", "&O\t017"},
      {"1E0002", "1E02"},
      {"2\t\t\t0\t\t0", "2\t0\t0"},
      // Zeros after a digit or a point count.
      {"1000", "1000"},
      {"0.0005", "0.0005"},
      {"5.000", "5.000"},
      {"x000", "x0"},
      // Past the eighteenth digit, those after the point are passed over.
      {"1.23456789012345678901", "1.23456789012345678"},
      {"-0.0012345678901234567890E3", "-0.00123456789012345678E3"},
      {"12345678901234567890.1", "12345678901234567890."},
      {"1.5" + std::string(30, '0') + "%", "1.5" + std::string(16, '0') + "%"},
      {"&H1.23456789012345678901", "&H1.23456789012345678901"},
      // Past the seventh digit of an exponent, the rest.
      {"1E-0012345678901%", "1E-01234567%"},
      {"5D+98765432", "5D+9876543"},
      {"1E2E345678901", "1E2E345678901"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kept(c.field), c.kept) << ::testing::PrintToString(c.field);
}

TEST(FieldTextTest, KeepsAtMostItsLimit) {
  EXPECT_EQ(kept(std::string(kMaxFieldText * 3, '7')), std::string(kMaxFieldText, '7'));
  FieldText text;
  text.push('1');
  text.clear();
  text.push('0');
  text.push('0');
  EXPECT_EQ(text.text(), "0");
}

// Texts of the characters the number reading looks at, short enough that
// nothing is cut: what is kept must read as the whole does.
TEST(FieldTextTest, KeptTextReadsAsTheWholeField) {
  // Every kind of character, and mostly digits, for numbers past 18 of them.
  const std::string_view alphabets[] = {"0000001259.\t\t&HhOoEeDd+-%#!x",
                                        "000000000123456789.\t+-E%"};
  std::mt19937 rng(20261220);
  for (std::string_view alphabet : alphabets) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 48);
    for (int round = 0; round < 100'000; ++round) {
      std::string field;
      for (int n = length(rng); n > 0; --n)
        field.push_back(alphabet[pick(rng)]);
      ASSERT_EQ(outcome(kept(field)), outcome(field)) << ::testing::PrintToString(field);
    }
  }
}

}  // namespace
}  // namespace zdx
