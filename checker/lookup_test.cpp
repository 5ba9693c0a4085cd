/*
 * Checks the dialogue by the exact bytes it writes, so prompts, echo, spacing and CR LF all count.
 * The fixture holds a table that a test fills with add(); dialogue() then runs runLookup over it
 * with scripted lines, which go to the same console as the answers. A script that is to end
 * normally needs an empty line to leave each exchange prompt and one more at the area code.
 */
#include "checker/lookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "coverage/failure.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/string_sink.h"

namespace zdx {
namespace {

using testing::makeNode;

// Typed lines handed out in order, echoed as the plain line input echoes them.
class ScriptedInput : public LineInput {
 public:
  ScriptedInput(Console& console, std::initializer_list<std::string> lines)
      : console_(console), lines_(lines) {}

  std::string readPromptedLine(std::string_view prompt) override {
    console_.print(prompt);
    // A script that is too short ends the test with a Failure instead of leaving the dialogue
    // asking forever.
    if (lines_.empty())
      throw Failure(FailureKind::kUnexpectedEnd);
    std::string line = lines_.front();
    lines_.pop_front();
    // Echoed through the console so that the typed text counts towards the column where the answer
    // starts.
    console_.writeText(line);
    return line;
  }
  bool interactive() const override { return false; }
  void closingPause() override {}

 private:
  Console& console_;
  std::deque<std::string> lines_;
};

class LookupTest : public ::testing::Test {
 protected:
  void add(const NodeRecord& r) { table_.records[static_cast<std::size_t>(table_.count++)] = r; }

  std::string dialogue(std::initializer_list<std::string> lines) {
    StringSink sink;
    Console console(sink);
    ScriptedInput input(console, lines);
    EXPECT_EQ(runLookup(table_, console, input), 0);
    return sink.bytes();
  }

  NodeTable table_;
};

TEST_F(LookupTest, ResultLineForEachDialType) {
  // 0 and -7 stand for dial types without a form: the line ends after the name.
  const struct {
    DialType dialType;
    bool first;
    const char* line;
  } cases[] = {
      {7, true, "     Yes, via ABCDE  (dial number)\r\n"},
      {10, true, "     Yes, via ABCDE  (dial 303 + number)\r\n"},
      {11, false, "                 and via ABCDE  (dial 1 + 303 + number)\r\n"},
      {0, false, "                 and via ABCDE\r\n"},
      {-7, true, "     Yes, via ABCDE\r\n"},
  };
  for (const auto& c : cases) {
    StringSink sink;
    Console console(sink);
    printNodeLine(console, makeNode(303, c.dialType, "ABCDE", {}), DialForms("303"), c.first);
    EXPECT_EQ(sink.bytes(), c.line) << c.dialType;
  }
}

TEST_F(LookupTest, AnswersInTableOrderAndOnlyForTheAreaCode) {
  add(makeNode(303, 7, "FIRST", {220}));
  add(makeNode(415, 7, "OTHER", {220}));
  add(makeNode(303, 10, "THIRD", {220, 221}));
  // OTHER has exchange 220 too, but under 415, so it is passed over. THIRD follows with " and" for
  // 220 yet opens with "Yes," for 221, as each exchange starts its answer afresh.
  EXPECT_EQ(dialogue({"303", "220", "221", "222", "", ""}),
            "\r\n\r\nArea Code: (303)\r\n"
            "  Exch: 220     Yes, via FIRST  (dial number)\r\n"
            "                 and via THIRD  (dial 303 + number)\r\n"
            "  Exch: 221     Yes, via THIRD  (dial 303 + number)\r\n"
            "  Exch: 222     No\r\n"
            "  Exch: \r\n\r\n"
            "Area Code: (\r\n\r\nNormal termination\r\n");
}

TEST_F(LookupTest, EmptyTableAndUnknownAreaCodeAnswerNo) {
  // One empty line is enough here: an area code without nodes never reaches the exchange prompt.
  EXPECT_EQ(dialogue({"303", ""}),
            "\r\n\r\nArea Code: (303)   No\r\n\r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n");
}

TEST_F(LookupTest, AnswerThatDoesNotFitTheLineStartsANewOne) {
  add(makeNode(303, 11, "NODEA", {220}));
  // The zeros leave the number at 220 but widen the line: 8 for the prompt, 43 typed, 9 for "
  // Yes," and 10 for " via NODEA" make 70 columns, and the 25 of the dialling form no longer fit.
  const std::string typed(40, '0');
  EXPECT_EQ(dialogue({"303", typed + "220", "", ""}),
            "\r\n\r\nArea Code: (303)\r\n"
            "  Exch: " +
                typed +
                "220     Yes, via NODEA\r\n"
                "  (dial 1 + 303 + number)\r\n"
                "  Exch: \r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n");
}

TEST_F(LookupTest, NumberThatDoesNotFitIsAFailure) {
  add(makeNode(303, 7, "NODEA", {220}));
  StringSink sink;
  Console console(sink);
  // 40000 is above 32767, the largest 16-bit value, so it throws before the range check: no bell
  // and no line end follow the echo.
  ScriptedInput input(console, {"303", "40000"});
  EXPECT_THROW(runLookup(table_, console, input), Failure);
  EXPECT_EQ(sink.bytes(), "\r\n\r\nArea Code: (303)\r\n  Exch: 40000");
}

}  // namespace
}  // namespace zdx
