// The line renderer's bytes, played into a terminal emulator: after every
// update the screen must show the prompt and the line wrapped at the
// terminal's width, nothing else, with the cursor on the right cell.
#include "terminal/line_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/pty_screen.h"

namespace zdx {
namespace {

using testing::ScreenPosition;
using testing::VtScreen;

// Tall enough that nothing here scrolls, which the expected screens do not model: the longest
// case, 60 characters after "ab" at width 7, takes 62 cells, or nine rows.
constexpr int kRows = 14;

// Gives the character of the cell, not its reverse video: 0x1a becomes 'Z' ('@' + 26), while 0x7f
// and 0xe9 become '?'. The unsigned cast matters where char is signed, since 0xe9 would otherwise
// be negative and count as a control byte.
char shownAs(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F)
    return c;
  return byte < 0x20 ? static_cast<char>('@' + byte) : '?';
}

// What the screen should read: prompt and text cut into rows of width.
std::vector<std::string> expectedLines(const std::string& prompt, const std::string& text,
                                       int width) {
  std::string all = prompt;
  for (const char c : text)
    all.push_back(shownAs(c));
  std::vector<std::string> lines;
  const std::size_t w = static_cast<std::size_t>(width);
  for (std::size_t at = 0; at < all.size(); at += w)
    lines.push_back(all.substr(at, w));
  // A typed space at the end of a row counts the same as a cell never written.
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
  }
  // Only empty rows at the bottom go; one in the middle stays, so that the rows below it keep
  // their index.
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

// A position that is a multiple of the width falls at column 0 of the next row: prompt 3 plus
// cursor 7 at width 10 gives {1, 0}.
ScreenPosition expectedCursor(std::size_t promptSize, std::size_t cursor, int width) {
  const std::size_t at = promptSize + cursor;
  const std::size_t w = static_cast<std::size_t>(width);
  return {static_cast<int>(at / w), static_cast<int>(at % w)};
}

// Pairs a renderer with the screen its bytes are played into, and keeps the last text and cursor
// shown as the expectation. The constructor writes the prompt itself; the renderer is told only
// the column where it ends.
class Rendered {
 public:
  Rendered(const std::string& prompt, int width)
      : prompt_(prompt),
        screen_(kRows, width),
        renderer_(width, terminalColumn(prompt.size(), width)) {
    screen_.write(prompt);
  }

  void show(const std::string& text, std::size_t cursor) {
    text_ = text;
    cursor_ = cursor;
    screen_.write(renderer_.update(text, cursor));
  }

  // The screen takes the new width first, because the renderer's bytes are meant for a terminal
  // already resized. Text and cursor stay as last shown.
  void resize(int width) {
    screen_.resize(kRows, width);
    screen_.write(renderer_.resize(width));
  }

  void expectScreen(const std::string& context) const {
    const int width = screen_.columns();
    EXPECT_EQ(screen_.lines(), expectedLines(prompt_, text_, width)) << context;
    EXPECT_EQ(screen_.cursor(), expectedCursor(prompt_.size(), cursor_, width)) << context;
  }

  const VtScreen& screen() const { return screen_; }

 private:
  std::string prompt_;
  VtScreen screen_;
  LineRenderer renderer_;
  std::string text_;
  std::size_t cursor_ = 0;
};

// Random edits of the kind a line editor makes: insert, overwrite, delete,
// erase to the end, erase all, cursor moves.
std::pair<std::string, std::size_t> randomEdit(std::mt19937& random, std::string text,
                                               std::size_t cursor) {
  const std::string alphabet = "abcdefgh  xyz\x1a\x7f\xe9";
  // The upper bound is included, hence size() - 1 for an index, while pick(text.size()) may also
  // put the cursor just past the last character.
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n)(random);
  };
  const char c = alphabet[pick(alphabet.size() - 1)];
  // Of ten equally likely values, three insert and two (8 and 9) move the cursor. Every case
  // leaves the cursor at or below text.size(), which insert and erase need to avoid throwing.
  switch (pick(9)) {
    case 0:
    case 1:
    case 2:
      if (text.size() < 60)
        text.insert(cursor++, 1, c);
      break;
    case 3:
      if (cursor < text.size())
        text[cursor++] = c;
      break;
    case 4:
      if (cursor > 0)
        text.erase(--cursor, 1);
      break;
    case 5:
      if (cursor < text.size())
        text.erase(cursor, 1);
      break;
    case 6:
      text.erase(cursor);
      break;
    case 7:
      // Clears in one of six such picks, about one step in sixty, so that lines have time to grow
      // over several rows.
      if (pick(5) == 0) {
        text.clear();
        cursor = 0;
      }
      break;
    default:
      cursor = pick(text.size());
      break;
  }
  return {text, cursor};
}

TEST(LineRendererTest, ScreenFollowsEveryEditOverSeveralRows) {
  struct Layout {
    std::string prompt;
    int width;
  };
  // Prompts that end mid-row, at the last column and on a wrapped row.
  const std::vector<Layout> layouts = {{"", 10},           {"Line: ", 10}, {"123456789", 10},
                                       {"1234567890", 10}, {"ab", 7},      {"Exch: ", 80}};
  // The fixed seed makes a failing step repeatable. The layouts share the generator, so changing
  // one alters the edits of those after it.
  std::mt19937 random(20240611);
  for (const Layout& layout : layouts) {
    Rendered rendered(layout.prompt, layout.width);
    std::string text;
    std::size_t cursor = 0;
    for (int step = 0; step < 400; ++step) {
      std::tie(text, cursor) = randomEdit(random, text, cursor);
      rendered.show(text, cursor);
      rendered.expectScreen("prompt '" + layout.prompt + "' width " + std::to_string(layout.width) +
                            " step " + std::to_string(step) + " text '" + text + "' cursor " +
                            std::to_string(cursor));
      // Each update builds on the screen left by the last, so failures after the first would tell
      // nothing new.
      if (::testing::Test::HasFailure())
        return;
    }
  }
}

TEST(LineRendererTest, TextFillingTheLastColumnPutsTheCursorOnTheNextRow) {
  Rendered rendered("abc", 10);
  rendered.show("1234567", 7);
  rendered.expectScreen("filled");
  EXPECT_EQ(rendered.screen().cursor(), (ScreenPosition{1, 0}));
  // Backspace from there must erase the last column's character, not the one before.
  rendered.show("123456", 6);
  rendered.expectScreen("backspace");
  rendered.show("12345678", 8);
  rendered.expectScreen("typed on");
}

TEST(LineRendererTest, ControlAndEightBitBytesShowAsOneReverseCellEach) {
  Rendered rendered("> ", 20);
  rendered.show(std::string("a\x1a\x7f\xe9\x01z"), 6);
  rendered.expectScreen("stand-ins");
  EXPECT_EQ(rendered.screen().row(0), "> aZ??Az");
  const bool reverse[] = {false, true, true, true, true, false};
  // Column 2 is the first after the prompt "> ".
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(rendered.screen().reverse(0, 2 + i), reverse[static_cast<std::size_t>(i)]) << i;
}

TEST(LineRendererTest, WritesNoByteOfTheLineThatIsNotPrintable) {
  LineRenderer renderer(80, 0);
  // The explicit length is the count of bytes in the literal.
  const std::string bytes = renderer.update(std::string("\x07\x0d\x0a\x1b\x9b\xff", 6), 6);
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // ESC is let through because the renderer's own control sequences start with it.
    EXPECT_TRUE(byte == 0x1b || (byte >= 0x20 && byte < 0x7f)) << static_cast<int>(byte);
  }
}

TEST(LineRendererTest, ResizeDrawsTheLineAgainAtTheNewWidth) {
  // Prompt and text take 30 cells: five rows at width 7, three at 13, and exactly one full row at
  // 30, where the two characters added next wrap.
  for (const int newWidth : {7, 13, 30}) {
    Rendered rendered("Ln: ", 10);
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    rendered.show(text, 12);
    rendered.resize(newWidth);
    rendered.expectScreen("resized to " + std::to_string(newWidth));
    rendered.show(text + "12", 28);
    rendered.expectScreen("typed after resize to " + std::to_string(newWidth));
  }
}

}  // namespace
}  // namespace zdx
