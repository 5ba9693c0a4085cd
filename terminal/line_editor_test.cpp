#include "terminal/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zdx {
namespace {

using Outcome = LineEditor::Outcome;

// One step of typing: a text of characters, or one key.
struct Step {
  Step(const char* text) {  // NOLINT: implicit, for readable tables
    for (const char* c = text; *c != 0; ++c) {
      keys.push_back(Key{KeyCode::kCharacter, *c});
    }
  }
  Step(std::string text) {  // NOLINT
    for (char c : text) {
      keys.push_back(Key{KeyCode::kCharacter, c});
    }
  }
  Step(KeyCode code) : keys{Key{code, 0}} {}  // NOLINT
  std::vector<Key> keys;
};

// Applies the steps; true when any key rang the bell.
bool run(LineEditor& editor, const std::vector<Step>& steps) {
  bool bell = false;
  for (const Step& step : steps) {
    for (const Key& key : step.keys) {
      LineEditor::Result result = editor.apply(key);
      EXPECT_EQ(result.outcome, Outcome::kEditing);
      bell = bell || result.bell;
    }
  }
  return bell;
}

constexpr KeyCode kLeft = KeyCode::kLeft;
constexpr KeyCode kRight = KeyCode::kRight;
constexpr KeyCode kHome = KeyCode::kHome;
constexpr KeyCode kEnd = KeyCode::kEnd;
constexpr KeyCode kIns = KeyCode::kToggleInsert;
constexpr KeyCode kBs = KeyCode::kBackspace;
constexpr KeyCode kDel = KeyCode::kDelete;
constexpr KeyCode kWordLeft = KeyCode::kWordLeft;
constexpr KeyCode kWordRight = KeyCode::kWordRight;
constexpr KeyCode kTab = KeyCode::kTab;
constexpr KeyCode kEsc = KeyCode::kEraseLine;
constexpr KeyCode kCtrlEnd = KeyCode::kEraseToEnd;

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::string line;
  std::size_t cursor;
  bool insert = false;
};

TEST(LineEditorTest, Table) {
  const std::string blanks8(8, ' ');
  const std::vector<Case> table = {
      {"empty at start", {}, "", 0},
      {"typing appends", {"ab c"}, "ab c", 4},
      {"control bytes are taken", {"a\x1a\x7f"}, "a\x1a\x7f", 3},
      {"overwrite by default", {"abc", kHome, "XY"}, "XYc", 2},
      {"overwrite past the end appends", {"ab", kLeft, "XYZ"}, "aXYZ", 4},
      {"insert", {"abc", kHome, kIns, "XY"}, "XYabc", 2, true},
      {"Ins toggles back", {"abc", kIns, kIns, kHome, "X"}, "Xbc", 1},
      {"backspace", {"abcd", kLeft, kLeft, kBs}, "acd", 1},
      {"backspace at start", {"ab", kHome, kBs}, "ab", 0},
      {"del", {"abc", kHome, kDel}, "bc", 0},
      {"del at end", {"abc", kDel}, "abc", 3},
      {"left at start", {"a", kHome, kLeft}, "a", 0},
      {"right inside the line moves", {"ab", kHome, kRight}, "ab", 1},
      {"right at the end types a blank", {"ab", kRight, kRight}, "ab  ", 4},
      {"right at the end in insert mode", {"ab", kIns, kRight}, "ab ", 3, true},
      {"home and end", {"abc", kHome, kEnd}, "abc", 3},
      {"esc", {"abc", kLeft, kEsc}, "", 0},
      {"esc keeps the mode", {"abc", kIns, kEsc}, "", 0, true},
      {"ctrl-end", {"abcdef", kHome, kRight, kRight, kCtrlEnd}, "ab", 2},
      {"ctrl-end at end", {"ab", kCtrlEnd}, "ab", 2},

      {"word left from the end", {"foo  bar-baz", kWordLeft}, "foo  bar-baz", 9},
      {"word left twice", {"foo  bar-baz", kWordLeft, kWordLeft}, "foo  bar-baz", 5},
      {"word left to start",
       {"foo  bar-baz", kWordLeft, kWordLeft, kWordLeft, kWordLeft},
       "foo  bar-baz",
       0},
      {"word left inside a word", {"foo bar", kLeft, kWordLeft}, "foo bar", 4},
      {"word left from blanks", {"foo  ", kWordLeft}, "foo  ", 0},
      {"word right", {"foo  bar-baz", kHome, kWordRight}, "foo  bar-baz", 5},
      {"word right twice", {"foo  bar-baz", kHome, kWordRight, kWordRight}, "foo  bar-baz", 9},
      {"word right to end",
       {"foo  bar-baz", kHome, kWordRight, kWordRight, kWordRight},
       "foo  bar-baz",
       12},
      {"word right inside a word", {"foo bar", kHome, kRight, kWordRight}, "foo bar", 4},
      {"word right from blanks", {"  ab", kHome, kWordRight}, "  ab", 2},
      {"words are ASCII letters and digits", {"x1\xe9y", kHome, kWordRight}, "x1\xe9y", 3},

      {"tab from start", {kTab}, blanks8, 8},
      {"tab to the next stop", {"abc", kTab}, "abc" + std::string(5, ' '), 8},
      {"tab at a stop", {"abcdefgh", kTab}, "abcdefgh" + blanks8, 16},
      {"tab overwrites", {"abcdefghij", kHome, kRight, kTab}, "a" + std::string(7, ' ') + "ij", 8},
      {"tab inserts",
       {"abcd", kHome, kRight, kIns, kTab},
       "a" + std::string(7, ' ') + "bcd",
       8,
       true},
      {"tab overwrites past the end",
       {"abcd", kHome, kRight, kRight, kTab},
       "ab" + std::string(6, ' '),
       8},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    LineEditor editor;
    EXPECT_FALSE(run(editor, c.steps));
    EXPECT_EQ(editor.line(), c.line);
    EXPECT_EQ(editor.cursor(), c.cursor);
    EXPECT_EQ(editor.insertMode(), c.insert);
  }
}

TEST(LineEditorTest, OutcomesAndBell) {
  LineEditor editor;
  run(editor, {"abc", kLeft});

  LineEditor::Result enter = editor.apply(Key{KeyCode::kEnter, 0});
  EXPECT_EQ(enter.outcome, Outcome::kEnter);
  EXPECT_FALSE(enter.bell);
  EXPECT_EQ(editor.line(), "abc");
  EXPECT_EQ(editor.cursor(), 2u);

  EXPECT_EQ(editor.apply(Key{KeyCode::kBreak, 0}).outcome, Outcome::kBreak);

  LineEditor::Result unsupported = editor.apply(Key{KeyCode::kUnsupported, 0});
  EXPECT_EQ(unsupported.outcome, Outcome::kEditing);
  EXPECT_TRUE(unsupported.bell);

  EXPECT_FALSE(editor.apply(Key{KeyCode::kNothing, 0}).bell);

  // The stop key is no edit: the line input stops the program and goes on.
  LineEditor::Result stop = editor.apply(Key{KeyCode::kStop, 0});
  EXPECT_EQ(stop.outcome, Outcome::kEditing);
  EXPECT_FALSE(stop.bell);
  EXPECT_EQ(editor.line(), "abc");
  EXPECT_EQ(editor.cursor(), 2u);
}

class FullLineTest : public testing::Test {
 protected:
  // A line of n characters 'a'..'z' repeated, the cursor at its end.
  void fill(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_FALSE(editor_.apply(Key{KeyCode::kCharacter, static_cast<char>('a' + i % 26)}).bell);
    }
    before_ = editor_.line();
  }
  bool apply(std::vector<Step> steps) { return run(editor_, steps); }

  LineEditor editor_;
  std::string before_;
};

TEST_F(FullLineTest, AKeyThatWouldGrowTheLineRingsAndIsNotTaken) {
  fill(kMaxInputLine);
  EXPECT_TRUE(apply({"x"}));
  EXPECT_TRUE(apply({kRight}));
  EXPECT_TRUE(apply({kTab}));
  EXPECT_EQ(editor_.line(), before_);
  EXPECT_EQ(editor_.cursor(), kMaxInputLine);

  EXPECT_TRUE(apply({kHome, kIns, "x"}));
  EXPECT_EQ(editor_.line(), before_);
  EXPECT_EQ(editor_.cursor(), 0u);
}

TEST_F(FullLineTest, OverwriteInsideAFullLineIsTaken) {
  fill(kMaxInputLine);
  EXPECT_FALSE(apply({kHome, "XY"}));
  EXPECT_EQ(editor_.line(), "XY" + before_.substr(2));
  EXPECT_EQ(editor_.cursor(), 2u);
}

TEST_F(FullLineTest, TabTakesTheBlanksThatFitAndRings) {
  fill(250);  // tab stop at 256: six blanks wanted, five fit
  EXPECT_TRUE(apply({kTab}));
  EXPECT_EQ(editor_.line(), before_ + std::string(5, ' '));
  EXPECT_EQ(editor_.cursor(), kMaxInputLine);
}

TEST_F(FullLineTest, TabOverwritingToTheLimitRings) {
  fill(250);
  EXPECT_TRUE(apply({kLeft, kLeft, kTab}));  // from 248: two overwritten, five appended
  EXPECT_EQ(editor_.line(), before_.substr(0, 248) + std::string(7, ' '));
  EXPECT_EQ(editor_.cursor(), kMaxInputLine);
}

TEST_F(FullLineTest, KeysUpToTheLimitDoNotRing) {
  fill(247);
  EXPECT_FALSE(apply({kTab}));  // one blank to 248
  EXPECT_FALSE(apply({"1234567"}));
  EXPECT_EQ(editor_.line().size(), kMaxInputLine);
  EXPECT_TRUE(apply({"8"}));
  EXPECT_FALSE(apply({kBs, "8"}));
  EXPECT_EQ(editor_.line(), before_ + " 1234568");
}

}  // namespace
}  // namespace zdx
