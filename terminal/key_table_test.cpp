/*
 * Checks terminalKeySequences against the terminfo entries installed on the machine and against
 * KeyDecoder. With terminfo built in, a parameterized test compares whole entries with expected
 * lists, which functionKeys and joined put together in the reader's order. Further tests cover the
 * extended Ctrl keys, agreement with the decoder's own rules, and names without an entry. A test
 * that needs an entry asks hasEntry first and skips it when absent, so what is really checked
 * depends on the machine. Without terminfo, one test expects empty lists.
 */
#include "terminal/key_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace zdx {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in zdx, the namespace of
// KeySequence. PrintToString shows ESC and other control bytes escaped; the key appears as its
// number in KeyCode.
void PrintTo(const KeySequence& sequence, std::ostream* os) {
  *os << testing::PrintToString(sequence.bytes) << " -> " << static_cast<int>(sequence.code);
}

namespace {

using Sequences = std::vector<KeySequence>;

// Where Debian keeps compiled terminfo entries.
bool hasEntry(const std::string& term) {
  // Entries are filed under their first letter: sun is looked for as s/sun in each directory.
  for (const char* directory : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    if (std::filesystem::exists(std::filesystem::path(directory) / term.substr(0, 1) / term))
      return true;
  }
  return false;
}

#if ZDX_HAVE_TERMINFO

// Takes the bytes of F1, F2 and so on in that order; the code is the same for each, so only the
// position tells which key is meant.
Sequences functionKeys(const std::vector<std::string>& bytes) {
  Sequences keys;
  for (const std::string& f : bytes)
    keys.push_back({f, KeyCode::kNothing});
  return keys;
}

// head is a copy, so scoEditing can be extended for three terminals and stay unchanged.
Sequences joined(Sequences head, const Sequences& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

struct Entry {
  std::string term;
  Sequences keys;
};

void PrintTo(const Entry& entry, std::ostream* os) {
  *os << entry.term;
}

// Whole entries of ncurses' database, each capability in the reader's order.
std::vector<Entry> realEntries() {
  const Sequences scoFunctionKeys =
      functionKeys({"\x1b[M", "\x1b[N", "\x1b[O", "\x1b[P", "\x1b[Q", "\x1b[R", "\x1b[S", "\x1b[T",
                    "\x1b[U", "\x1b[V", "\x1b[W", "\x1b[X"});
  const Sequences scoEditing = {
      {"\x1b[H", KeyCode::kHome},         {"\x1b[F", KeyCode::kEnd},
      {"\x1b[L", KeyCode::kToggleInsert}, {"\x7f", KeyCode::kDelete},
      {"\x1b[D", KeyCode::kLeft},         {"\x1b[C", KeyCode::kRight},
      {"\x1b[A", KeyCode::kUnsupported},  {"\x1b[B", KeyCode::kUnsupported},
      {"\x1b[I", KeyCode::kUnsupported},  {"\x1b[G", KeyCode::kUnsupported},
  };
  return {
      {"sun", joined({{"\x1b[214z", KeyCode::kHome},
                      {"\x1b[220z", KeyCode::kEnd},
                      {"\x1b[247z", KeyCode::kToggleInsert},
                      {"\x7f", KeyCode::kDelete},
                      {"\x1b[D", KeyCode::kLeft},
                      {"\x1b[C", KeyCode::kRight},
                      {"\x1b[A", KeyCode::kUnsupported},
                      {"\x1b[B", KeyCode::kUnsupported},
                      {"\x1b[216z", KeyCode::kUnsupported},
                      {"\x1b[222z", KeyCode::kUnsupported}},
                     functionKeys({"\x1b[224z", "\x1b[225z", "\x1b[226z", "\x1b[227z", "\x1b[228z",
                                   "\x1b[229z", "\x1b[230z", "\x1b[231z", "\x1b[232z", "\x1b[233z",
                                   "\x1b[234z", "\x1b[235z"}))},
      {"cons25", joined(scoEditing, scoFunctionKeys)},
      {"scoansi", joined(scoEditing, scoFunctionKeys)},
      {"putty-sco", joined(scoEditing, scoFunctionKeys)},
      // No Home, End, Ins, Del, PgUp, PgDn, F11 or F12 on a VT100.
      {"vt100", joined({{"\x1bOD", KeyCode::kLeft},
                        {"\x1bOC", KeyCode::kRight},
                        {"\x1bOA", KeyCode::kUnsupported},
                        {"\x1bOB", KeyCode::kUnsupported}},
                       functionKeys({"\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1bOt", "\x1bOu",
                                     "\x1bOv", "\x1bOl", "\x1bOw", "\x1bOx"}))},
  };
}

class TerminalEntryTest : public ::testing::TestWithParam<Entry> {};

TEST_P(TerminalEntryTest, ReadsTheWholeEntry) {
  const Entry& entry = GetParam();
  if (!hasEntry(entry.term))
    GTEST_SKIP() << "no terminfo entry " << entry.term << " (Debian package ncurses-term)";
  // Vector equality covers bytes, codes and order, so a capability missing, added or moved fails
  // the test.
  EXPECT_EQ(terminalKeySequences(entry.term.c_str()), entry.keys);
}

INSTANTIATE_TEST_SUITE_P(RealTerminals, TerminalEntryTest, ::testing::ValuesIn(realEntries()),
                         [](const ::testing::TestParamInfo<Entry>& instance) {
                           std::string name = instance.param.term;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names: putty-sco becomes putty_sco.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// xterm's extended capabilities for Ctrl-Left, Ctrl-Right and Ctrl-End.
TEST(TerminalKeysTest, ReadsExtendedCapabilities) {
  if (!hasEntry("xterm-256color"))
    GTEST_SKIP() << "no terminfo entry xterm-256color (Debian package ncurses-base)";
  const Sequences keys = terminalKeySequences("xterm-256color");
  // ASSERT rather than EXPECT: with fewer than three keys, keys.end() - 3 would lie before the
  // start.
  ASSERT_GE(keys.size(), 3u);
  const Sequences last(keys.end() - 3, keys.end());
  EXPECT_EQ(last, (Sequences{{"\x1b[1;5D", KeyCode::kWordLeft},
                             {"\x1b[1;5C", KeyCode::kWordRight},
                             {"\x1b[1;5F", KeyCode::kEraseToEnd}}));
}

// Every sequence of a mainstream terminal is one the built-in rules decode
// alike: reading its entry changes nothing.
TEST(TerminalKeysTest, MainstreamTerminalsNeedNoneOfTheirEntries) {
  for (const char* term : {"xterm-256color", "xterm", "screen", "screen-256color", "tmux-256color",
                           "linux", "rxvt-unicode", "vt220", "putty", "konsole", "gnome"}) {
    SCOPED_TRACE(term);
    if (!hasEntry(term))
      continue;
    const Sequences described = terminalKeySequences(term);
    // With an empty list the loop below would check nothing and the test would pass.
    EXPECT_FALSE(described.empty());
    for (const KeySequence& sequence : described) {
      SCOPED_TRACE(testing::PrintToString(sequence.bytes));
      // Given no described sequences, so the codes come from the built-in rules alone; a new
      // decoder for each sequence keeps state from carrying over.
      KeyDecoder builtIn(KeyDecoder::Source::kKeyboard);
      std::vector<Key> keys;
      builtIn.feed(sequence.bytes, keys);
      builtIn.finish(keys);
      ASSERT_EQ(keys.size(), 1u);
      // A single control byte keeps its own meaning (Backspace for ^? and ^H).
      if (sequence.bytes.size() > 1) {
        EXPECT_EQ(keys[0].code, sequence.code);
      }
    }
  }
}

TEST(TerminalKeysTest, NoTerminalOrAnUnknownOneGivesNoneAndPrintsNothing) {
  // Capture begins before the first call and is read after the last, so output from any of the
  // four fails the test.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(terminalKeySequences(nullptr).empty());
  EXPECT_TRUE(terminalKeySequences("").empty());
  EXPECT_TRUE(terminalKeySequences("zdx-no-such-terminal").empty());
  EXPECT_TRUE(terminalKeySequences("../../etc/passwd").empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

#else

TEST(TerminalKeysTest, BuiltWithoutTerminfoGivesNone) {
  EXPECT_TRUE(terminalKeySequences("xterm-256color").empty());
  EXPECT_TRUE(terminalKeySequences("sun").empty());
  // Comes after the checks, so the empty results are verified even where the test then reports
  // itself skipped because an entry exists that this build cannot read.
  if (hasEntry("sun"))
    GTEST_SKIP() << "built without libtinfo (Debian package libncurses-dev)";
}

#endif

}  // namespace
}  // namespace zdx
