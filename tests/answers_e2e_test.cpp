// zdxseek answering telephone numbers for scripts, run for real in a fresh
// directory: every way of writing a number, the three formats (CSV and JSON
// read back by python3's parsers), the exit statuses, standard input with
// its line ends, and a dialer that waits for each answer before it asks the
// next.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "coverage/coverage_file.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/run_program.h"
#include "zdxseek/messages.h"

namespace zdx {
namespace {

using testing::makeNode;
using testing::ProgramResult;
using testing::RunOptions;
using testing::runProgram;
using testing::TempDir;

// Two nodes of 415 that dial differently, one of 303 that dials the number
// alone, one whose name CSV must quote and JSON escape with a dial type of
// no form, and one of an area code the dialogue never asks for.
std::string dataFile() {
  // Table order is answer order: CASFR stands before CAOAK, so the answers expected for 415-392
  // name it first. Both reach 392, CASFR alone reaches 280. The fourth name is five bytes, 0xC9, a
  // comma, a quote, 0x01 and Z. A change to a node here changes expectations throughout the tests
  // below.
  return encodeCoverageFile(testing::tableOf({
      makeNode(415, 11, "CASFR", {392, 280}),
      makeNode(303, 7, "CODEN", {511}),
      makeNode(415, 10, "CAOAK", {392}),
      makeNode(919, 12, "\xC9,\"\x01Z", {232}),
      makeNode(950, 10, "BEYND", {200}),
  }));
}

// Runs zdxseek in a directory of its own, prepared with the data file. The numbers in input are
// asked for only when args holds "-"; otherwise the input is merely there to be left alone.
ProgramResult answer(std::vector<std::string> args, std::string input = {}) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", dataFile());
  RunOptions options = testing::withInput(std::move(input));
  options.args = std::move(args);
  return runProgram(testing::zdxseekPath(), dir.path(), options);
}

// The caller passes the quotes and escapes as the message shows them. The result starts with the
// nine characters "zdxseek: ", which the standard input test cuts off with substr(9) to put a line
// position in their place.
std::string noNumber(const std::string& quoted) {
  return "zdxseek: " + quoted +
         " is no telephone number (an area code and an exchange, such as 415-392 or "
         "415-392-1234)\n";
}

// Dial type 11 puts 1 and the area code before the seven digits, giving 1 415 3921234; type 10
// leaves out the 1.
const std::string kSfOak10 = "415-392-1234: CASFR dial 14153921234; CAOAK dial 4153921234\n";
// Without the last four digits there is nothing complete to dial, so the answer spells out the
// form, with the word "number" for what the caller must add.
const std::string kSfOak6 = "415-392: CASFR dial 1 + 415 + number; CAOAK dial 415 + number\n";

// All ten spellings go to a single run, so the comparison also covers the order of the answers and
// that none is dropped. The answer repeats the number in one form, with hyphens and without a
// leading 1, however it was written.
TEST(AnswersTest, EveryWayOfWritingANumber) {
  const struct {
    std::string number;
    std::string answer;
  } cases[] = {
      {"415-392", kSfOak6},
      {"415 392", kSfOak6},
      {"(415) 392-1234", kSfOak10},
      {"415.392.1234", kSfOak10},
      {"4153921234", kSfOak10},
      {"1-415-392-1234", kSfOak10},
      {"+1 415 392 1234", kSfOak10},
      {"303-511-0000", "303-511-0000: CODEN dial 5110000\n"},
      {"303 511", "303-511: CODEN dial number\n"},
      {"919-232-0001", "919-232-0001: \xC9,\"\x01Z dial type 12\n"},
  };
  // The three are filled in step, so the operands and the lines of input ask the same numbers in
  // the same order and share one expected output.
  std::vector<std::string> numbers;
  std::string lines, answers;
  for (const auto& c : cases) {
    numbers.push_back(c.number);
    lines += c.number + "\n";
    answers += c.answer;
  }
  // As operands, and as lines of standard input.
  for (const ProgramResult& result : {answer(numbers), answer({"-"}, lines)}) {
    EXPECT_EQ(result.output, answers);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0);
  }
}

// grep's statuses: a number that is none outranks one that no node reaches.
TEST(AnswersTest, StatusSaysWhetherEveryNumberIsReached) {
  // The last case mixes all three outcomes: 415-555 alone would give 1 and 415-392 alone 0, but
  // 415-39 lacks a digit and makes the whole run 2, although a good number follows it.
  const struct {
    std::vector<std::string> numbers;
    int status;
  } cases[] = {
      {{"415-392", "303-511"}, 0},
      {{"415-392", "415-555"}, 1},
      {{"950-200"}, 1},  // no area code of the dialogue, as it answers
      {{"415-199"}, 1},  // nor an exchange
      {{"555-392"}, 1},
      {{"415-555", "415-39", "415-392"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.numbers));
    // Just the status is compared here; the texts belong to the other tests.
    EXPECT_EQ(answer(c.numbers).status, c.status);
  }
}

TEST(AnswersTest, ANumberThatIsNoneIsSaidAndTheOthersAnswered) {
  // Three operands are numbers and three are not, interleaved, so a run that stopped at the first
  // bad one would lose 303-511 and 415-555.
  const ProgramResult result =
      answer({"415-392", "415-39", "", "303-511", "415-555", "415-392-1234 ext 5"});
  // "no node" is an answer and goes to standard output with the rest; the complaints go to
  // standard error, in operand order.
  EXPECT_EQ(result.output, kSfOak6 + "303-511: CODEN dial number\n415-555: no node\n");
  // An empty operand is reported as '', unlike an empty line of standard input, which is passed
  // over.
  EXPECT_EQ(result.errors,
            noNumber("'415-39'") + noNumber("''") + noNumber("'415-392-1234 ext 5'"));
  EXPECT_EQ(result.status, 2);
}

// Lines end CR LF, CR or LF; empty and blank lines are passed over but
// counted; "-" stands where its numbers are answered among the others.
TEST(AnswersTest, StandardInputWithEveryLineEnd) {
  const std::string input = "415-392\r\n303 511\r415.280.1234\n\n  \t\r\n\r\rnot\tone\n" +
                            std::string(300, '4') + "\r\n919-232";
  const ProgramResult result = answer({"415-555", "-", "303-511-9999"}, input);
  EXPECT_EQ(result.output, "415-555: no node\n" + kSfOak6 +
                               "303-511: CODEN dial number\n"
                               "415-280-1234: CASFR dial 14152801234\n"
                               "919-232: \xC9,\"\x01Z dial type 12\n"
                               "303-511-9999: CODEN dial 5119999\n");
  // Complaints about input lines carry "-:" and the line number. The tab is shown as an escape,
  // and the overlong line is cut to its beginning with its full length stated, so each message
  // stays on one line.
  EXPECT_EQ(result.errors,
            "zdxseek: -:8: " + noNumber("'not\\tone'").substr(9) + "zdxseek: -:9: " +
                noNumber("'444444444444444444444444...' (300 characters)").substr(9));
  EXPECT_EQ(result.status, 2);
}

TEST(AnswersTest, CsvRowsPerNodeAsWrittenAndAsAParserReadsThem) {
  // 415-392-1234 is reached by two nodes and gets two rows. 415-555 is reached by none and still
  // gets a row, with the last three fields empty, so no number asked disappears from the output.
  const ProgramResult result =
      answer({"--format=csv", "415-392-1234", "415 555", "919-232", "303-511"});
  // The name with a comma and a quote is enclosed in quotes and its own quote doubled. Type 12
  // leaves the dial field empty, while a six-digit number that can be dialled has the word
  // "number" there.
  EXPECT_EQ(result.output,
            "number,area_code,exchange,node,dial_type,dial\r\n"
            "415-392-1234,415,392,CASFR,11,14153921234\r\n"
            "415-392-1234,415,392,CAOAK,10,4153921234\r\n"
            "415-555,415,555,,,\r\n"
            "919-232,919,232,\"\xC9,\"\"\x01Z\",12,\r\n"
            "303-511,303,511,CODEN,7,number\r\n");
  EXPECT_EQ(result.status, 1);

  TempDir dir;
  RunOptions options = testing::withInput(result.output);
  // Latin-1 maps each byte to one character and back, so 0xC9 survives the trip. newline='' lets
  // the parser see the CR LF itself, and strict=True makes malformed quoting an error instead of a
  // guess.
  options.args = {"-c", R"(
import csv, io, sys
text = sys.stdin.buffer.read().decode('latin-1')
for row in csv.reader(io.StringIO(text, newline=''), strict=True):
    assert len(row) == 6, row
    print(row[3].encode('latin-1').hex(), '|'.join(row[:3] + row[4:]))
)"};
  const ProgramResult read = runProgram(ZDX_PYTHON3, dir.path(), options);
  // A failed assert or a parser error in the script prints a traceback, which shows up here.
  EXPECT_EQ(read.errors, "");
  // Node names are printed in hexadecimal to make the control byte visible: CASFR is 43 41 53 46
  // 52. The line for 415-555 begins with a space because its node is empty.
  EXPECT_EQ(read.output,
            "6e6f6465 number|area_code|exchange|dial_type|dial\n"
            "4341534652 415-392-1234|415|392|11|14153921234\n"
            "43414f414b 415-392-1234|415|392|10|4153921234\n"
            " 415-555|415|555||\n"
            "c92c22015a 919-232|919|232|12|\n"
            "434f44454e 303-511|303|511|7|number\n");
}

TEST(AnswersTest, JsonLinesOneObjectPerNumberAsWrittenAndAsAParserReadsThem) {
  const ProgramResult result = answer({"--format=json", "-"}, "415-392-1234\n415-555\n919-232\n");
  EXPECT_EQ(result.output, R"({"number":"415-392-1234","area_code":415,"exchange":392,"nodes":[)"
                           R"({"name":"CASFR","dial_type":11,"dial":"14153921234"},)"
                           R"({"name":"CAOAK","dial_type":10,"dial":"4153921234"}]})"
                           "\n"
                           R"({"number":"415-555","area_code":415,"exchange":555,"nodes":[]})"
                           "\n"
                           R"({"number":"919-232","area_code":919,"exchange":232,"nodes":[)"
                           R"({"name":"\u00c9,\"\u0001Z","dial_type":12,"dial":null}]})"
                           "\n");
  EXPECT_EQ(result.status, 1);

  TempDir dir;
  RunOptions options = testing::withInput(result.output);
  // The split leaves an empty piece after the last newline, which [:-1] drops; were that newline
  // missing, the last answer would be dropped instead and the comparison would fail. list(answer)
  // checks the order of the keys, and bytes() turns each character of a name back into its byte.
  options.args = {"-c", R"(
import json, sys
for line in sys.stdin.buffer.read().decode('utf-8').split('\n')[:-1]:
    answer = json.loads(line)
    assert list(answer) == ['number', 'area_code', 'exchange', 'nodes'], answer
    print(answer['number'], answer['area_code'], answer['exchange'],
          [(bytes(ord(c) for c in n['name']).hex(), n['dial_type'], n['dial'])
           for n in answer['nodes']])
)"};
  const ProgramResult read = runProgram(ZDX_PYTHON3, dir.path(), options);
  EXPECT_EQ(read.errors, "");
  EXPECT_EQ(read.output,
            "415-392-1234 415 392 [('4341534652', 11, '14153921234'), "
            "('43414f414b', 10, '4153921234')]\n"
            "415-555 415 555 []\n"
            "919-232 919 232 [('c92c22015a', 12, None)]\n");
}

// Nothing on standard output but answers: a failure is one line on standard
// error, status 2, whatever the format.
TEST(AnswersTest, ADataFileThatCannotBeLoadedEndsWithItsReason) {
  // The data files that fail are made from this good one: three bytes short, it breaks off inside
  // the last node. In the third case the count, low byte first, is 0x4D or 77, one above the
  // limit; the explicit length 2 keeps its zero byte.
  const std::string full = dataFile();
  const struct {
    bool present;
    std::string data;
    std::string errors;
  } cases[] = {
      {false, "", "zdxseek: ZDXEXCH.DAT: No such file or directory\n"},
      {true, full.substr(0, full.size() - 3), "zdxseek: ZDXEXCH.DAT ends before its last node\n"},
      {true, std::string("\x4D\x00", 2), "zdxseek: ZDXEXCH.DAT holds more than 76 nodes\n"},
  };
  for (const auto& c : cases) {
    for (const std::string format : {"--format=text", "--format=json"}) {
      SCOPED_TRACE(c.errors + format);
      TempDir dir;
      if (c.present)
        dir.write("ZDXEXCH.DAT", c.data);
      // Both the operand and the line of input would be answered if the table loaded, so empty
      // output shows that nothing is answered before loading has succeeded.
      RunOptions options = testing::withInput("415-392\n");
      options.args = {format, "415-392", "-"};
      const ProgramResult result = runProgram(testing::zdxseekPath(), dir.path(), options);
      EXPECT_EQ(result.output, "");
      EXPECT_EQ(result.errors, c.errors);
      EXPECT_EQ(result.status, 2);
    }
  }
}

// --data loads the file named, as given, beside a ZDXEXCH.DAT whose table
// answers no number; a --data without its FILE is a usage error.
TEST(AnswersTest, DataLoadsTheFileNamed) {
  const std::string usage = std::string(zdxseek_messages::kUsage) + "\n";
  // The value may follow -d, be attached to it, or come after a shortened --da, and the option may
  // stand after the number. "--data=" does give a value, an empty name, so it fails on opening the
  // file, whereas a final -d has no value and brings the usage line.
  const struct {
    std::vector<std::string> args;
    std::string output;
    std::string errors;
    int status;
  } cases[] = {
      {{"--data=other.dat", "415-392"}, kSfOak6, "", 0},
      {{"-d", "other.dat", "415-392"}, kSfOak6, "", 0},
      {{"415-392", "-dother.dat"}, kSfOak6, "", 0},
      {{"--da", "other.dat", "415-392"}, kSfOak6, "", 0},
      {{"--data=Other.dat", "415-392"}, "", "zdxseek: Other.dat: No such file or directory\n", 2},
      {{"--data=", "415-392"}, "", "zdxseek: : No such file or directory\n", 2},
      {{"415-392", "-d"}, "", "zdxseek: --data needs a value: -d FILE or --data=FILE\n" + usage, 2},
      {{"--data=other.dat", "--format=csv"},
       "",
       "zdxseek: --format needs a NUMBER to answer, or - for standard input\n" + usage,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    TempDir dir;
    // With this empty table 415-392 would be answered "no node", so a run that loaded the default
    // file in spite of --data cannot pass.
    dir.write("ZDXEXCH.DAT", encodeCoverageFile(NodeTable{}));
    dir.write("other.dat", dataFile());
    RunOptions options;
    options.args = c.args;
    const ProgramResult result = runProgram(testing::zdxseekPath(), dir.path(), options);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, c.status);
  }
}

TEST(AnswersTest, AWrongFormatIsAUsageError) {
  const std::string usage = std::string(zdxseek_messages::kUsage) + "\n";
  const struct {
    std::vector<std::string> args;
    std::string errors;
  } cases[] = {
      {{"--format=csv"}, "zdxseek: --format needs a NUMBER to answer, or - for standard input\n"},
      {{"--format=xml", "415-392"},
       "zdxseek: unknown format 'xml': --format takes text, csv or json\n"},
      {{"415-392", "--format"},
       "zdxseek: --format needs a value: --format=text, --format=csv or "
       "--format=json\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // A number waits on standard input, yet "--format=csv" without an operand must not read it:
    // input is asked for by "-" alone. Output stays empty, without even the CSV header.
    const ProgramResult result = answer(c.args, "415-392\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors + usage);
    EXPECT_EQ(result.status, 2);
  }
}

TEST(AnswersTest, FormatIsReadAsGetoptReadsIt) {
  const std::string csv = answer({"--format=csv", "415-392"}, "").output;
  // The other runs are compared with this one, so it must first be shown to be CSV.
  ASSERT_TRUE(csv.starts_with("number,"));
  // The value may be a separate argument and the name may be shortened. When the option is
  // repeated the last value counts, and the earlier "bogus" is not even refused.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--format", "csv", "415-392"},
                                             {"--form=csv", "415-392"},
                                             {"--format=bogus", "415-392", "--format=csv"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ProgramResult result = answer(args, "");
    EXPECT_EQ(result.output, csv);
    EXPECT_EQ(result.status, 0);
  }
}

TEST(AnswersTest, LostOutputIsSaid) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", dataFile());
  RunOptions options;
  // Every write to /dev/full fails for lack of space. The shell takes the program's path as $0 and
  // the number as $@, and exec puts zdxseek in its place, so the status is zdxseek's own.
  options.args = {"-c", "exec \"$0\" \"$@\" >/dev/full", testing::zdxseekPath(), "415-392"};
  const ProgramResult result = runProgram("/bin/sh", dir.path(), options);
  EXPECT_EQ(result.errors, "zdxseek: cannot write standard output\n");
  EXPECT_EQ(result.status, 2);
}

// A dialer that writes a number and waits for its answer gets it, though
// standard output is a pipe and standard input stays open.
TEST(AnswersTest, EachAnswerGoesOutBeforeTheNextNumberIsAwaited) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", dataFile());
  int in[2], out[2];
  // O_CLOEXEC closes the original descriptors when the child starts zdxseek, while the copies made
  // by dup2 stay open. If the child kept the write end of its own input, it would never see that
  // input end.
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    // _exit leaves without flushing buffers or running exit handlers that the child inherited from
    // the test process.
    if (::chdir(dir.path().c_str()) != 0)
      ::_exit(126);
    testing::execProgram(testing::zdxseekPath(), {"--format=csv", "-"});
  }
  ::close(in[0]);
  ::close(out[1]);
  // The header may come in a write of its own, before the first number is read.
  const auto ask = [&](const std::string& number, std::size_t lines) {
    EXPECT_EQ(::write(in[1], number.data(), number.size()), static_cast<ssize_t>(number.size()));
    std::string got;
    // An answer may arrive in pieces, so reading goes on until enough line ends are in. Whatever
    // came with them is returned too, and a surplus line fails the comparison.
    while (static_cast<std::size_t>(std::count(got.begin(), got.end(), '\n')) < lines) {
      pollfd ready{out[0], POLLIN, 0};
      // The time limit turns an answer held back in a buffer into a failed comparison instead of a
      // test that hangs.
      if (::poll(&ready, 1, 10000) != 1)
        break;  // no answer in ten seconds
      char buffer[512];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0)
        break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  };
  // Two lines are awaited, the header and the row.
  EXPECT_EQ(ask("303-511-1234\n", 2),
            "number,area_code,exchange,node,dial_type,dial\r\n"
            "303-511-1234,303,511,CODEN,7,5111234\r\n");
  // The line ends in a bare CR, and nothing follows it. The answer must come without waiting to
  // see whether an LF is next. One line is enough, as the header is not repeated.
  EXPECT_EQ(ask("415 555\r", 1), "415-555,415,555,,,\r\n");
  ::close(in[1]);
  // Closing the write end just before is what ends the program's input; without it waitpid would
  // wait for a program that is itself waiting. The status is 1 because 415-555 has no node.
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(out[0]);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace zdx
