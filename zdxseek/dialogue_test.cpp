#include "zdxseek/dialogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "coverage/reaching_nodes.h"
#include "system/failure.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/plain_dialogue.h"
#include "tests/support/string_sink.h"

namespace zdx {
namespace {

using testing::makeNode;
using testing::tableOf;

// Typed lines handed out in order, echoed as the plain line input echoes them.
class ScriptedInput : public LineInput {
 public:
  ScriptedInput(Console& console, std::initializer_list<std::string> lines)
      : console_(console), lines_(lines) {}

  std::string readPromptedLine(std::string_view prompt) override {
    console_.print(prompt);
    if (lines_.empty())
      throw Failure(FailureKind::kUnexpectedEnd);
    std::string line = lines_.front();
    lines_.pop_front();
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
    EXPECT_EQ(runDialogue(table_, console, input), 0);
    return sink.bytes();
  }

  NodeTable table_;
};

TEST_F(LookupTest, ResultLineForEachDialType) {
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
    printNodeLine(console, makeNode(303, c.dialType, "ABCDE", {}), c.first);
    EXPECT_EQ(sink.bytes(), c.line) << c.dialType;
  }
}

TEST_F(LookupTest, AnswersInTableOrderAndOnlyForTheAreaCode) {
  add(makeNode(303, 7, "FIRST", {220}));
  add(makeNode(415, 7, "OTHER", {220}));
  add(makeNode(303, 10, "THIRD", {220, 221}));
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
  EXPECT_EQ(dialogue({"303", ""}),
            "\r\n\r\nArea Code: (303)   No\r\n\r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n");
}

TEST_F(LookupTest, AnswerThatDoesNotFitTheLineStartsANewOne) {
  add(makeNode(303, 11, "NODEA", {220}));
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
  ScriptedInput input(console, {"303", "40000"});
  EXPECT_THROW(runDialogue(table_, console, input), Failure);
  EXPECT_EQ(sink.bytes(), "\r\n\r\nArea Code: (303)\r\n  Exch: 40000");
}

// The lines made once per area code, written from every column a line can
// stand at: where the typed exchange leaves the cursor far along the line the
// line-fit rule moves pieces of the first line, and the bytes must still be
// those printNodeLine gives.
TEST_F(LookupTest, KeptAnswerLinesAreThoseOfPrintNodeLineFromEveryColumn) {
  const NodeTable table = tableOf({
      makeNode(303, 11, "ABCDE"), makeNode(415, 11, "OTHER"),
      makeNode(303, 10, "\r\nX\x1a\xff"),  // a name's bytes are written as they are
      makeNode(303, 7, "AB"),              // padded with zero bytes
      makeNode(303, -7, "NODE1"),          // no dialling form
  });
  const NodeSet nodes = ReachingNodes(table).ofAreaCode(303);
  const AreaAnswers answers(table, nodes);
  for (const int node : {0, 2, 3, 4}) {
    for (int column = 0; column <= Console::kLineWidth; ++column) {
      for (const bool first : {true, false}) {
        StringSink fastSink, plainSink;
        Console fast(fastSink), plain(plainSink);
        fast.writeText(std::string(static_cast<std::size_t>(column), 'x'));
        plain.writeText(std::string(static_cast<std::size_t>(column), 'x'));
        answers.print(fast, node, first);
        printNodeLine(plain, table.records[static_cast<std::size_t>(node)], first);
        EXPECT_EQ(fastSink.bytes(), plainSink.bytes()) << node << " " << column << " " << first;
        EXPECT_EQ(fast.column(), plain.column());
      }
    }
  }
}

// The whole dialogue over piped keys, its bytes handed over in reads of
// several lengths: runDialogue's index and stored lines and the line input's runs
// of characters against the plain path of tests/support/plain_dialogue.h.
TEST_F(LookupTest, DialogueIsThatOfThePlainPath) {
  NodeTable crowded;  // every node of one area code, about half of them for each exchange
  for (int i = 0; i < kMaxNodes; ++i) {
    NodeRecord& r = crowded.records[static_cast<std::size_t>(i)];
    const DialType dialTypes[] = {7, 10, 11, 5};
    r = makeNode(201, dialTypes[i % 4], "N" + std::to_string(100 + i));
    for (int e = kFirstExchange; e <= kLastExchange; ++e) {
      if ((e * 7 + i * 13) % 5 < 2 || e == kFirstExchange || e == kLastExchange)
        setExchange(r.exchangeBits, static_cast<std::int16_t>(e));
    }
  }
  crowded.count = kMaxNodes;
  NodeTable negative = tableOf({makeNode(201, 7, "NEG", {200})});
  negative.count = -1;
  const std::vector<NodeTable> tables = {
      tableOf({makeNode(303, 7, "FIRST", {220, 999}), makeNode(415, 7, "OTHER", {220}),
               makeNode(303, 10, "THIRD", {200, 220, 221}),
               makeNode(303, 11, "\r\n\x1a\xff", {220})}),
      crowded,
      negative,
      NodeTable{},
  };
  const std::string longNumber = std::string(40, '0') + "220";
  const std::string wrapped = std::string(72, ' ') + "220";
  const std::vector<std::string> dialogues = {
      "303\r220\r221\r222\r999\r200\r\r\r",
      "303\n220\n\n\n",
      "303\r\n220\r\n\r\n\r\n",
      "303\r220\n221\r\n\n\r\r",
      "303\r" + longNumber + "\r" + wrapped + "\r" + std::string(60, '0') + "999\r\r\r",
      "201\r200\r999\r500\r501\r" + longNumber + "\r\r\r",
      "201\r" + std::string(300, '5') + "\r\r\r",  // the line full: the rest rings the bell
      "303\r2\x1b[D1\x1b[C0\r\r\r",                // arrows: typing in mid-line
      "303\r\x01"
      "22\x05"
      "1\r2\x08"
      "20\r\r\r",  // Home, End, Backspace
      "303\r22\t0\r\x1b"
      "220\r\r\r",                                 // Tab; Esc erases the line
      "303\r \t 2 2 0\r2.2e2\r&HDC\r220.5\r\r\r",  // numbers read leniently
      "303\r1000\r199\r\r99\r920\r\r",             // out of range: the bell
      "303\r40000\r",                              // does not fit 16 bits
      "303\r220\r\x03",                            // Ctrl-C
      "303\r22",                                   // the end within a line
      "303\r220\r\x1b",                            // the end after a lone Esc
      "\x1a\x1c"
      "303\r\r\r",  // control bytes taken as characters
      "412\r\r",
      "",
  };
  const std::vector<std::vector<std::size_t>> reads = {{}, {1}, {2, 3}, {5, 1, 7}};
  for (std::size_t t = 0; t < tables.size(); ++t) {
    for (const std::string& keys : dialogues) {
      const testing::DialogueRun plain = testing::plainDialogue(tables[t], keys);
      for (const auto& lengths : reads) {
        const testing::DialogueRun real = testing::realDialogue(tables[t], keys, lengths);
        EXPECT_EQ(real.end, plain.end) << t << " " << ::testing::PrintToString(keys);
        EXPECT_EQ(real.output, plain.output) << t << " " << ::testing::PrintToString(keys);
      }
    }
  }
}

}  // namespace
}  // namespace zdx
