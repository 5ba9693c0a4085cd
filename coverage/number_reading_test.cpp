#include "coverage/number_reading.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "system/failure.h"

namespace zdx {
namespace {

template <typename Fn>
bool failsAsBadNumber(Fn fn) {
  try {
    fn();
  } catch (const Failure& failure) {
    return failure.kind() == FailureKind::kBadNumber;
  }
  return false;
}

struct TextCase {
  std::string text;
  double value;
};

TEST(ParseNumber, ReadsTheNumberAtTheStartOfTheText) {
  const TextCase cases[] = {
      // Typed area codes that all mean 303.
      {" 303", 303},
      {"0303", 303},
      {"3 0 3", 303},
      {"303abc", 303},
      {"3.03E2", 303},
      {"303E", 303},
      {"&H12F", 303},
      // List fields; rounding comes later.
      {"220.5", 220.5},
      {"221.5", 221.5},
      {"40000", 40000},
      // Plain digits, up to nine of them read at once and more the general way.
      {"000000303", 303},
      {"0000000303", 303},
      {"999999999", 999999999},
      {"1234567890", 1234567890},
      {"NODEA", 0},
      {"*NODEB", 0},
      {"", 0},
      // Leading blanks, tabs and line feeds; blanks, tabs, CR and LF between parts.
      {"\t\n 7", 7},
      {"2\r\n2\t0", 220},
      {"- 5", -5},
      {"+5", 5},
      {"3.03 E 2", 303},
      {"1 . 5 e - 1", 0.15},
      {"1e 2 0", 1e20},
      // Where the number stops.
      {"1.2.3", 1.2},
      {"5-3", 5},
      {"5 -3", 5},
      {"1E5E3", 1e5},
      {"+-5", 0},
      {"1E+", 1},
      {"1e-x", 1},
      {".5", 0.5},
      {"-.5", -0.5},
      {"00.000123", 0.000123},
      {"+", 0},
      {"-", 0},
      {".", 0},
      {"E5", 0},
      // D is an exponent letter as E is.
      {"1D2", 100},
      {"1d-2", 0.01},
      // Eighteen significant digits; later ones still count for the magnitude.
      {"1234567890123456789", 1234567890123456780.0},
      {"12345678901234567890123", 123456789012345678e5},
      {"1234567890123456789012.5", 123456789012345678e4},
      // The 19th digit would tip this halfway case upwards if it were used.
      {"9007199254740993.001", 9007199254740992.0},
      {"00000009007199254740993.001", 9007199254740992.0},
      // The edges of a double.
      {"1.7976931348623157E308", DBL_MAX},
      {"1E-320", 1e-320},
      {"1E-400", 0},
      {"-1E-400", 0},
      {"1E-99999999999", 0},
      {"0E99999999999", 0},
      {"0." + std::string(400, '0') + "1", 0},
      // The "&" forms: 16-bit two's complement up to FFFF, 32-bit above.
      {"&HFFFF", -1},
      {"&hffff", -1},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&H10000", 65536},
      {"&H7FFFFFFF", 2147483647},
      {"&H80000000", -2147483648.0},
      {"&HFFFFFFFF", -1},
      {"&H0000000000000001", 1},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&O177777", -1},
      {"&H12G", 18},
      {"&8", 0},
      {"&H", 0},
      {"&", 0},
      {" &H10", 16},
      {"&H 12", 0},  // no blanks are skipped in this form
      {"& 12", 0},
      // Suffixes, which may follow after ignored blanks.
      {"12%", 12},
      {"12 %", 12},
      {"-32768%", -32768},
      {"32767%", 32767},
      {"12#", 12},
      {"1.5#", 1.5},
      {"1.5E2!", 150},
      {"-2147483648&", -2147483648.0},
      {"2147483647&", 2147483647},
      {"&HFFFF%", -1},
      {"&H7FFFFFFF&", 2147483647},
      {"12&H5", 12},
      {"%", 0},  // no digits: nothing to check
      {".%", 0},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ParseNumber, RejectsMisusedSuffixesAndValuesBeyondRange) {
  const std::string cases[] = {
      "1E309",    "-1E400",      "1.8E308",       "1E99999999999", "1" + std::string(400, '0'),
      "1.5%",     "1E2%",        "303E%",         "12.5 %",        "32768%",
      "-32769%",  "1.0&",        "1E3&",          "2147483648&",   "-2147483649&",
      "&H10000%", "&H100000000", "&O40000000000", "&40000000000",  "&HFFFFFFFFFFFFFFFFFFFF",
  };
  for (const std::string& text : cases) {
    EXPECT_TRUE(failsAsBadNumber([&] { parseNumber(text); })) << '"' << text << '"';
  }
}

// The form found, with parseNumber's own value, through both of its paths.
TEST(ReadNumber, TellsTheFormItFoundWithTheValueOfParseNumber) {
  const struct {
    std::string text;
    NumberForm form;
  } cases[] = {
      {"220", NumberForm::kDecimal},
      {"  -2.5E1", NumberForm::kDecimal},
      {"0", NumberForm::kDecimal},
      {"&H1F", NumberForm::kHexadecimal},
      {"\t&h1f", NumberForm::kHexadecimal},
      {"&O17", NumberForm::kOctal},
      {"&17", NumberForm::kOctal},
      {"", NumberForm::kNone},
      {"north", NumberForm::kNone},
      {"&H", NumberForm::kNone},
      {"-", NumberForm::kNone},
      {"*NODEA", NumberForm::kNone},
  };
  for (const auto& c : cases) {
    const NumberReading reading = readNumber(c.text);
    EXPECT_EQ(reading.form, c.form) << '"' << c.text << '"';
    EXPECT_EQ(reading.value, parseNumber(c.text)) << '"' << c.text << '"';
  }
  EXPECT_TRUE(failsAsBadNumber([] { readNumber("1.5%"); }));
}

struct RoundCase {
  double value;
  std::int16_t rounded;
};

TEST(RoundToInt16, RoundsHalvesToEvenInEveryRoundingMode) {
  const RoundCase cases[] = {
      {199.5, 200},
      {200.5, 200},
      {201.5, 202},
      {919.5, 920},
      {999.5, 1000},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {1.4, 1},
      {-1.6, -2},
      {0.49999999999999994, 0},
      {32767.4, 32767},
      {-32768.5, -32768},
      {-32768, -32768},
      {303, 303},
  };
  const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  const int saved = std::fegetround();
  for (const int mode : modes) {
    std::fesetround(mode);
    for (const RoundCase& c : cases) {
      EXPECT_EQ(roundToInt16(c.value), c.rounded) << c.value << " in mode " << mode;
    }
  }
  std::fesetround(saved);
}

TEST(RoundToInt16, RejectsValuesOutsideSixteenBits) {
  const double cases[] = {
      32767.5,
      32768,
      -32768.6,
      -32769,
      40000,
      1e6,
      std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
  };
  for (const double value : cases) {
    EXPECT_TRUE(failsAsBadNumber([&] { roundToInt16(value); })) << value;
  }
}

}  // namespace
}  // namespace zdx
