// The table of forms (tests/number_forms.tsv) through the reader, with and
// without its fast path, and through zdxseek NUMBER and zdxseek -, answer by
// answer and reason by reason.
#include "tests/support/number_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coverage/coverage_file.h"
#include "coverage/telephone_number.h"
#include "system/message_text.h"
#include "system/quoted_text.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/run_program.h"
#include "zdxseek/messages.h"

namespace zdx {
namespace {

using testing::NumberForm;

TEST(NumberFormsTest, EachFormReadsAsTheTableSays) {
  for (const NumberForm& form : testing::numberForms()) {
    // PrintToString quotes the input and escapes control characters, so a form with a tab or CR
    // stays legible in a failure.
    SCOPED_TRACE(::testing::PrintToString(form.input));
    const TelephoneReading reading = readTelephoneNumber(form.input);
    // Checked before the branch, so the two readers must agree on refused forms as well as on read
    // ones.
    EXPECT_EQ(readTelephoneNumberByteByByte(form.input), reading);
    if (!form.read) {
      EXPECT_FALSE(reading.number);
      EXPECT_EQ(refusalReason(reading.refusal), form.reason);
      continue;
    }
    // An ASSERT, since the lines below dereference the number; a failure here ends the test and
    // leaves the later forms untried.
    ASSERT_TRUE(reading.number) << refusalReason(reading.refusal);
    EXPECT_EQ(reading.number->areaCodeDigits(), form.areaCode);
    EXPECT_EQ(reading.number->exchangeDigits(), form.exchange);
    EXPECT_EQ(reading.number->lineDigits(), form.line);
    EXPECT_EQ(reading.number->extensionDigits(), form.extension);
  }
}

// Answers (text) and refusals (standard error) in the table's order, as
// operands and as lines of standard input; a line with a CR or LF inside is
// no line of standard input.
TEST(NumberFormsTest, ZdxseekAnswersAndRefusesEachForm) {
  testing::TempDir dir;
  // With no nodes in the table, each number that is read gets the same answer, "no node", whatever
  // its area code and exchange.
  dir.write("ZDXEXCH.DAT", encodeCoverageFile(testing::tableOf({})));
  // Ends the options, so that a form starting with "-" is taken as an operand.
  std::vector<std::string> operands = {"--"};
  std::string lines, answers, refusals, lineAnswers, lineRefusals;
  int lineNumber = 0;
  for (const NumberForm& form : testing::numberForms()) {
    const std::string reason = form.read ? "" : form.reason;
    operands.push_back(form.input);
    if (form.read)
      answers += testing::writtenNumber(form) + ": no node\n";
    else
      refusals += fillIn(zdxseek_messages::kNoTelephoneNumber,
                         {{zdxseek_messages::kTextPlaceholder, quotedText(form.input, true)},
                          {zdxseek_messages::kReasonPlaceholder, reason}}) +
                  "\n";
    // The line as the program should quote it: a form ending in CR is sent with LF after it, and
    // that CR LF together ends the line. The operand above keeps its CR in the quoted text.
    std::string line = form.input;
    if (line.ends_with('\r'))
      line.pop_back();
    // Empty and blank forms are left out of the piped input too, though they stay among the
    // operands.
    if (line.find_first_of("\r\n") != std::string::npos ||
        line.find_first_not_of(" \t") == std::string::npos)
      continue;
    lines += form.input + "\n";
    ++lineNumber;
    if (form.read)
      lineAnswers += testing::writtenNumber(form) + ": no node\n";
    else
      lineRefusals += fillIn(zdxseek_messages::kNoTelephoneNumberOnLine,
                             {{zdxseek_messages::kLinePlaceholder, std::to_string(lineNumber)},
                              {zdxseek_messages::kTextPlaceholder, quotedText(line, true)},
                              {zdxseek_messages::kReasonPlaceholder, reason}}) +
                      "\n";
  }
  testing::RunOptions options;
  options.args = operands;
  const testing::ProgramResult asOperands =
      testing::runProgram(testing::zdxseekPath(), dir.path(), options);
  // One run takes the whole table, so stopping at the first refusal would lose later answers and
  // fail here.
  EXPECT_EQ(asOperands.output, answers);
  EXPECT_EQ(asOperands.errors, refusals);
  EXPECT_EQ(asOperands.status, 2);

  testing::RunOptions piped = testing::withInput(lines);
  piped.args = {"-"};
  const testing::ProgramResult asLines =
      testing::runProgram(testing::zdxseekPath(), dir.path(), piped);
  EXPECT_EQ(asLines.output, lineAnswers);
  EXPECT_EQ(asLines.errors, lineRefusals);
  EXPECT_EQ(asLines.status, 2);
}

}  // namespace
}  // namespace zdx
