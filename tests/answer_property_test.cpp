// zdxseek's answers held to the plain dialogue, and the dialogue to its plain
// path, over random tables and random numbers, written in every form
// (tests/support/answer_property.h).
//
// ZDX_ANSWER_PROPERTY_CASES sets the number of tables (default 1000), each
// asked 20 numbers.
#include "tests/support/answer_property.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "tests/support/random_table.h"

namespace zdx::testing {
namespace {

long casesFromEnvironment() {
  const char* value = std::getenv("ZDX_ANSWER_PROPERTY_CASES");
  return value == nullptr || *value == '\0' ? 1000 : std::strtol(value, nullptr, 10);
}

TEST(AnswerPropertyTest, JsonNamesTheNodesTheDialoguePrints) {
  std::mt19937 rng(20261221);
  const auto uniform = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  const long cases = casesFromEnvironment();
  for (long round = 0; round < cases; ++round) {
    NodeTable table = randomTable(rng);
    // Area codes at the ends of the dialogue's range, within and without.
    for (int i = 0; i < table.count; ++i) {
      constexpr std::int16_t kEnds[] = {kFirstAreaCode - 1, kFirstAreaCode, kLastAreaCode,
                                        kLastAreaCode + 1};
      if (uniform(0, 3) == 0)
        table.records[static_cast<std::size_t>(i)].areaCode = kEnds[uniform(0, 3)];
    }
    for (int k = 0; k < 20; ++k) {
      // Mostly an area code of the table, an exchange the dialogue answers.
      const int node = uniform(0, table.count - 1);
      const int areaCode =
          uniform(0, 3) ? table.records[static_cast<std::size_t>(node)].areaCode : uniform(0, 999);
      const int exchange = uniform(0, 7) ? uniform(kFirstExchange, kLastExchange) : uniform(0, 999);
      if (areaCode < 0 || areaCode > 999)
        continue;
      const std::string digits = std::to_string(1000 + areaCode).substr(1) +
                                 std::to_string(1000 + exchange).substr(1) +
                                 std::to_string(10000 + uniform(0, 9999)).substr(1);
      const bool hasLine = uniform(0, 1) != 0;
      TelephoneNumber wanted;
      std::copy(digits.begin(), digits.end(), wanted.digits.begin());
      wanted.hasLine = hasLine;
      if (!hasLine)
        std::fill(wanted.digits.begin() + 6, wanted.digits.end(), '\0');
      const std::string text = writtenAs(wanted, static_cast<unsigned>(uniform(0, 6)));
      const std::optional<TelephoneNumber> number = readTelephoneNumber(text).number;
      // No area code or exchange begins with 0 or 1, no area code is N11.
      if (digits[0] < '2' || digits[3] < '2' || (digits[1] == '1' && digits[2] == '1')) {
        ASSERT_FALSE(number) << "'" << text << "'";
        continue;
      }
      ASSERT_TRUE(number) << "'" << text << "'";
      ASSERT_EQ(std::string(number->areaCodeDigits()) + std::string(number->exchangeDigits()) +
                    std::string(number->lineDigits()),
                digits.substr(0, hasLine ? 10 : 6))
          << text;
      ASSERT_EQ(jsonAnswerNodes(table, *number), dialogueAnswerNodes(table, *number))
          << "round " << round << ": " << text;
      // And the dialogue itself, on the same tables, is the plain one.
      const std::string keys = dialogueKeys(*number);
      ASSERT_EQ(realDialogue(table, keys, {4096}), plainDialogue(table, keys))
          << "round " << round << ": " << text;
    }
  }
}

}  // namespace
}  // namespace zdx::testing
