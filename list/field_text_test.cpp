#include "list/field_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "coverage/number_reading.h"
#include "system/failure.h"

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
  // Past the number's end the rest is cut; a number still being read is
  // counted and written back.
  EXPECT_EQ(kept(std::string(kMaxFieldText * 3, 'x')), std::string(kMaxFieldText, 'x'));
  EXPECT_EQ(kept(std::string(kMaxFieldText * 3, '7')),
            std::string(kMaxSignificantDigits, '7') + "E" +
                std::to_string(kMaxFieldText * 3 - kMaxSignificantDigits));
  EXPECT_LE(kept(std::string(kMaxFieldText * 3, '7') + std::string(kMaxFieldText * 3, 'x')).size(),
            kMaxFieldText);
  FieldText text;
  text.push('1');
  text.clear();
  text.push('0');
  text.push('0');
  EXPECT_EQ(text.text(), "0");
}

TEST(FieldTextTest, LongNumbersReadAsTheirWholeText) {
  const std::string ones(70'000, '1');
  const std::string zeros(70'000, '0');
  std::string tabbedOnes;
  for (int n = 0; n < 70'000; ++n)
    tabbedOnes += "1\t";
  const struct {
    std::string field;
    std::string outcome;
  } cases[] = {
      {"0." + zeros + "%", "bad"},
      {"0." + zeros, "0"},
      {ones + "E-69995", "11111"},
      {"-" + ones + "E-69995#", "-11111"},
      {tabbedOnes + "E\t-\t69995", "11111"},
      {ones + ".5E-69995!", "11111"},
      {ones + "%", "bad"},
      {ones.substr(0, 20) + "E-16%", "bad"},
      {ones, "bad"},
      {"0." + zeros + "12E70002", "12"},
      {"-." + zeros + "\t7D+70001&", "bad"},
      // The written exponent stops growing at 10^6 before the sum is clamped.
      {"0." + std::string(1'099'990, '0') + "5E1100000", "0"},
  };
  for (const auto& c : cases) {
    const std::string whole = outcome(c.field);
    EXPECT_EQ(whole, c.outcome) << c.field.substr(0, 40);
    EXPECT_EQ(outcome(kept(c.field)), whole) << c.field.substr(0, 40);
  }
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

// Numbers of 70,000 to 200,000 characters, past the cut: a long whole part or
// long zeros after the point, tabs among the digits, an exponent that often
// brings the value back into range, and a suffix or other text after it.
TEST(FieldTextTest, LongKeptTextReadsAsTheWholeField) {
  std::mt19937 rng(20261221);
  const auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
  };
  // Plain remainders: the uniform distributions are slow for every character.
  const auto digit = [&](char low) {
    const auto span = static_cast<unsigned>('9' - low + 1);
    return static_cast<char>(low + static_cast<char>(rng() % span));
  };
  const auto tab = [&](unsigned percent) { return rng() % 100 < percent; };
  for (int round = 0; round < 100; ++round) {
    const int run = std::uniform_int_distribution<int>(70'000, 200'000)(rng);
    const unsigned tabPercent = chance(30) ? 20 : 0;
    std::string field = chance(30) ? "-" : chance(10) ? "+" : "";
    const bool wholeRun = chance(50);
    long long magnitude = 0;  // where the value's first digit stands, about
    if (wholeRun) {
      field += digit('1');
      for (int n = 1; n < run; ++n) {
        field += digit('0');
        if (tab(tabPercent))
          field += '\t';
      }
      magnitude = run;
      if (chance(40))
        field += ".";
    } else {
      field += chance(50) ? "0." : ".";
      for (int n = 0; n < run; ++n) {
        field += '0';
        if (tab(tabPercent))
          field += '\t';
      }
      magnitude = -run;
    }
    for (int n = std::uniform_int_distribution<int>(0, 22)(rng); n > 0; --n)
      field += digit('0');
    if (chance(80)) {
      field += chance(50) ? "E" : "d";
      if (tab(tabPercent))
        field += '\t';
      const long long exponent = -magnitude + std::uniform_int_distribution<int>(-2, 6)(rng);
      if (exponent < 0 || chance(30))
        field += exponent < 0 ? "-" : "+";
      field += std::to_string(exponent < 0 ? -exponent : exponent);
    }
    if (chance(20))
      field += '\t';
    if (chance(70))
      field += "#!%&x.E-5"[std::uniform_int_distribution<int>(0, 8)(rng)];
    const std::string once = kept(field);
    ASSERT_LE(once.size(), kMaxFieldText);
    ASSERT_EQ(outcome(once), outcome(field))
        << field.substr(0, 40) << "... " << field.substr(field.size() - 40);
  }
}

}  // namespace
}  // namespace zdx
