// The manual pages as a reader gets them: each page rendered by mandoc and by
// groff (which man uses) as plain text, so wide that no line breaks. Every
// line a program prints must stand in its page exactly as printed, blanks
// included, and the footer must name the package and this version. The
// session in zdxseek's page must be what the programs really answer on the
// example list that comes with them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "coverage/telephone_number.h"
#include "list/list_messages.h"
#include "system/command_line.h"
#include "system/message_text.h"
#include "tests/support/run_program.h"
#include "tests/support/source_file.h"
#include "zdxdiff/messages.h"
#include "zdxlint/messages.h"
#include "zdxlist/messages.h"
#include "zdxmake/messages.h"
#include "zdxseek/messages.h"

namespace zdx {
namespace {

using testing::ProgramResult;
using testing::RunOptions;
using testing::runProgram;
using testing::sourceFile;
using testing::TempDir;

constexpr std::string_view kPackage = "ZDX Coverage Tools";

struct Renderer {
  std::string name;
  std::string path;  // as the build found it
  std::vector<std::string> options;
};

const Renderer kRenderers[] = {
    {"mandoc", ZDX_MANDOC, {"-T", "ascii", "-O", "width=1000"}},
    // -P-cbou: neither escape sequences nor overstrike for bold and underline.
    {"groff", ZDX_GROFF, {"-mdoc", "-T", "ascii", "-P", "-cbou", "-rLL=1000n"}},
};

struct Page {
  std::string name;
  std::string path;
  std::vector<std::string> texts;  // as the program prints them
};

template <typename Messages>
std::vector<std::string> textsOf(const Messages& all) {
  return {all.begin(), all.end()};
}

std::string versionLine(std::string_view program) {
  std::string line = versionText(program);
  if (!line.empty() && line.back() == '\n')
    line.pop_back();
  return line;
}

std::vector<Page> pages() {
  namespace make = zdxmake_messages;
  namespace seek = zdxseek_messages;
  namespace list = zdxlist_messages;
  namespace lint = zdxlint_messages;
  namespace diff = zdxdiff_messages;
  std::vector<Page> result = {
      {"zdxmake.1", ZDXMAKE_PAGE, textsOf(make::kAll)},
      {"zdxseek.1", ZDXSEEK_PAGE, textsOf(seek::kAll)},
      {"zdxlist.1", ZDXLIST_PAGE, textsOf(list::kAll)},
      {"zdxlint.1", ZDXLINT_PAGE, textsOf(lint::kAll)},
      {"zdxdiff.1", ZDXDIFF_PAGE, textsOf(diff::kAll)},
  };
  // The failures of the list's reading, after zdxmake's name.
  namespace reading = list_messages;
  for (const std::string_view why : {reading::kNumberTooLarge, reading::kNoValidNumber}) {
    result[0].texts.push_back(fillIn(make::kCause, make::kCausePlaceholder,
                                     fillIn(reading::kBadField, reading::kWhyPlaceholder, why)));
  }
  result[0].texts.push_back(fillIn(
      make::kCause, make::kCausePlaceholder,
      fillIn(reading::kListEnd, reading::kWhyPlaceholder,
             fillIn(reading::kFieldDue, reading::kNodePlaceholder, "node 'NODE' (line M)"))));
  result[0].texts.push_back(versionLine(make::kProgram));
  result[0].texts.push_back(cannotWriteOutput(make::kProgram));
  result[0].texts.push_back(unknownOptionError(make::kProgram, "OPTION"));
  result[1].texts.push_back(versionLine(seek::kProgram));
  for (const NumberRefusal refusal : kAllRefusals)
    result[1].texts.emplace_back(refusalReason(refusal));
  result[1].texts.push_back(cannotWriteOutput(seek::kProgram));
  result[1].texts.push_back(unknownOptionError(seek::kProgram, "OPTION"));
  result[2].texts.push_back(versionLine(list::kProgram));
  result[3].texts.push_back(versionLine(lint::kProgram));
  result[4].texts.push_back(versionLine(diff::kProgram));
  return result;
}

// Overstrike (a character, a backspace, a character) leaves the last one.
std::string withoutOverstrike(const std::string& text) {
  std::string plain;
  for (char c : text) {
    if (c == '\b') {
      if (!plain.empty())
        plain.pop_back();
    } else {
      plain += c;
    }
  }
  return plain;
}

// The page as plain text, or "" after a test failure that says why.
std::string render(const Renderer& renderer, const Page& page) {
  static std::map<std::string, std::string> done;
  const std::string key = renderer.name + " " + page.path;
  if (const auto found = done.find(key); found != done.end())
    return found->second;
  if (::access(renderer.path.c_str(), X_OK) != 0) {
    ADD_FAILURE() << renderer.name << " was not found when the build was configured (\""
                  << renderer.path << "\"): install it (scripts/install-deps) and configure again";
    return "";
  }
  RunOptions options;
  options.args = renderer.options;
  options.args.push_back(page.path);
  const ProgramResult result = runProgram(renderer.path, ZDX_SOURCE_DIR, options);
  if (result.status != 0 || result.output.empty()) {
    ADD_FAILURE() << renderer.name << " cannot render " << page.path << " (status " << result.status
                  << "): " << result.errors;
    return "";
  }
  return done[key] = withoutOverstrike(result.output);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::string trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return "";
  return std::string(line.substr(first, line.find_last_not_of(' ') + 1 - first));
}

TEST(ManPagesTest, QuoteEveryLineTheProgramPrintsExactly) {
  for (const Renderer& renderer : kRenderers) {
    for (const Page& page : pages()) {
      const std::string text = render(renderer, page);
      if (text.empty())
        continue;
      for (const std::string& wanted : page.texts) {
        if (text.find(wanted) == std::string::npos)
          ADD_FAILURE() << page.name << " as " << renderer.name << " renders it does not show \""
                        << wanted << "\"";
      }
    }
  }
}

TEST(ManPagesTest, FooterNamesThePackageAndItsVersion) {
  const std::string footer = std::string(kPackage) + " " ZDX_TEST_VERSION;
  for (const Renderer& renderer : kRenderers) {
    for (const Page& page : pages()) {
      const std::string text = render(renderer, page);
      if (text.empty())
        continue;
      std::vector<std::string> lines = linesOf(text);
      while (!lines.empty() && trimmed(lines.back()).empty())
        lines.pop_back();
      ASSERT_FALSE(lines.empty());
      const std::string& last = lines.back();
      EXPECT_TRUE(last.starts_with(footer) &&
                  (last.size() == footer.size() || last[footer.size()] == ' '))
          << page.name << " as " << renderer.name << " renders it ends with \"" << last
          << "\", not with the footer \"" << footer << "\"";
    }
  }
}

// A macro line of a page split into its arguments as mdoc reads them: at
// blanks, except an escaped one and those inside double quotes. quoted says
// which arguments stood in double quotes.
struct MacroLine {
  std::vector<std::string> words;
  std::vector<bool> quoted;
};

MacroLine macroWords(std::string_view line) {
  MacroLine result;
  std::size_t i = 1;  // after the dot
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string word;
    const bool quoted = line[i] == '"';
    if (quoted)
      ++i;
    for (; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        word += line.substr(i, 2);
        ++i;
      } else if (quoted && line[i] == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          word += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      } else if (!quoted && line[i] == ' ') {
        break;
      } else {
        word += line[i];
      }
    }
    result.words.push_back(word);
    result.quoted.push_back(quoted);
  }
  return result;
}

// An argument as it prints: the escapes the pages use made what they stand for.
std::string printed(std::string_view word) {
  std::string text;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '\\' || i + 1 == word.size()) {
      text += word[i];
      continue;
    }
    switch (word[++i]) {
      case '&':
        break;
      case 'e':
        text += '\\';
        break;
      case '-':
        text += '-';
        break;
      case ' ':
        text += ' ';
        break;
      default:
        text += word.substr(i - 1, 2);
    }
  }
  return text;
}

// Delimiters that mdoc sets before or after the quotes rather than inside.
bool isDelimiter(std::string_view word, std::string_view delimiters) {
  return word.size() == 1 && delimiters.find(word[0]) != std::string::npos;
}
constexpr std::string_view kOpening = "([";
constexpr std::string_view kClosing = ".,;:?!)]";

// What a quoted phrase of a page's source must render as: the phrase between
// the quotes of its macro, one of several spellings.
struct Phrase {
  std::string source;  // the line it comes from
  std::vector<std::string> spellings;
};

std::vector<Phrase> quotedPhrases(const std::string& source) {
  static const std::map<std::string, std::vector<std::pair<std::string, std::string>>> kQuotes = {
      {"Dq", {{"\"", "\""}}},
      {"Qq", {{"\"", "\""}}},
      {"Ql", {{"`", "'"}, {"'", "'"}}},
      {"Sq", {{"`", "'"}, {"'", "'"}}},
  };
  std::vector<Phrase> phrases;
  for (const std::string& line : linesOf(source)) {
    if (!line.starts_with(".") || line.starts_with(".\\\""))
      continue;
    const MacroLine macro = macroWords(line);
    for (std::size_t i = 0; i < macro.words.size(); ++i) {
      const auto quotes = kQuotes.find(macro.words[i]);
      if (quotes == kQuotes.end() || macro.quoted[i]) {
        if (macro.quoted[i])
          phrases.push_back({line, {printed(macro.words[i])}});
        continue;
      }
      // Its arguments run to the end of the line or to the next quote, less
      // the delimiters that mdoc sets outside the quotes.
      std::size_t first = i + 1;
      std::size_t end = first;
      while (end < macro.words.size() && (macro.quoted[end] || !kQuotes.contains(macro.words[end])))
        ++end;
      while (first < end && !macro.quoted[first] && isDelimiter(macro.words[first], kOpening))
        ++first;
      std::size_t last = end;
      while (last > first && !macro.quoted[last - 1] &&
             isDelimiter(macro.words[last - 1], kClosing))
        --last;
      std::string phrase;
      for (std::size_t k = first; k < last; ++k)
        phrase += (k > first ? " " : "") + printed(macro.words[k]);
      Phrase wanted{line, {}};
      for (const auto& [open, close] : quotes->second)
        wanted.spellings.push_back(open + phrase + close);
      phrases.push_back(wanted);
      i = end - 1;
    }
  }
  return phrases;
}

// A word of a quoted message that is also a macro's name (No, In, Ar ...)
// is taken for the macro unless escaped, and the reader loses it: every
// quoted phrase of a page's source stands whole in the page as rendered.
TEST(ManPagesTest, EveryQuotedPhraseRendersWhole) {
  for (const Renderer& renderer : kRenderers) {
    for (const Page& page : pages()) {
      const std::string text = render(renderer, page);
      if (text.empty())
        continue;
      const std::vector<Phrase> phrases = quotedPhrases(sourceFile("man/" + page.name));
      EXPECT_FALSE(phrases.empty()) << page.name;
      for (const Phrase& phrase : phrases) {
        const bool shown = std::ranges::any_of(phrase.spellings, [&](const std::string& spelling) {
          return text.find(spelling) != std::string::npos;
        });
        if (!shown)
          ADD_FAILURE() << page.name << " as " << renderer.name << " renders it does not show "
                        << phrase.spellings.front() << " of\n  " << phrase.source;
      }
    }
  }
}

// SEE ALSO of each page names every other program of the package.
TEST(ManPagesTest, SeeAlsoNamesEveryOtherProgram) {
  for (const Renderer& renderer : kRenderers) {
    for (const Page& page : pages()) {
      const std::string text = render(renderer, page);
      if (text.empty())
        continue;
      std::string seeAlso;
      bool inside = false;
      for (const std::string& line : linesOf(text)) {
        if (!line.empty() && line[0] != ' ')  // a section heading
          inside = line == "SEE ALSO";
        else if (inside)
          seeAlso += line + "\n";
      }
      ASSERT_FALSE(seeAlso.empty()) << page.name << " as " << renderer.name << " has no SEE ALSO";
      for (const Page& other : pages()) {
        if (other.name == page.name)
          continue;
        const std::string reference = other.name.substr(0, other.name.find('.')) + "(1)";
        EXPECT_NE(seeAlso.find(reference), std::string::npos)
            << page.name << "'s SEE ALSO as " << renderer.name << " renders it does not name "
            << reference << ":\n"
            << seeAlso;
      }
    }
  }
}

// The command the page gives, "$ printf '...' | zdxseek", its argument with
// the \n escapes made line feeds.
std::string pagesQueries(const std::vector<std::string>& lines) {
  constexpr std::string_view kStart = "$ printf '";
  for (const std::string& line : lines) {
    const std::string command = trimmed(line);
    if (!command.starts_with(kStart) || command.find("' | zdxseek") == std::string::npos)
      continue;
    const std::string argument =
        command.substr(kStart.size(), command.find('\'', kStart.size()) - kStart.size());
    std::string queries;
    for (std::size_t i = 0; i < argument.size(); ++i) {
      if (argument.compare(i, 2, "\\n") == 0) {
        queries += '\n';
        ++i;
      } else {
        queries += argument[i];
      }
    }
    return queries;
  }
  return "";
}

// The lines from the first that starts, after its indent, with first to the
// first that is last; each without that indent and without trailing blanks.
std::vector<std::string> linesFromTo(const std::vector<std::string>& lines, std::string_view first,
                                     std::string_view last) {
  std::vector<std::string> part;
  std::size_t indent = 0;
  for (const std::string& line : lines) {
    if (part.empty()) {
      indent = line.find_first_not_of(' ');
      if (indent == std::string::npos || line.compare(indent, first.size(), first) != 0)
        continue;
    }
    const std::size_t end = line.find_last_not_of(' ') + 1;  // 0 for a blank line
    const std::size_t start = std::min({indent, line.find_first_not_of(' '), end});
    part.push_back(line.substr(start, end - start));
    if (part.back() == last)
      break;
  }
  return part;
}

// The page marks the screen's left edge with a bar, so that a viewer that
// squeezes blank lines keeps the session's: the lines without it.
std::vector<std::string> withoutEdgeBars(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent != std::string::npos && line[indent] == '|')
      line.erase(indent, 1);
  }
  return lines;
}

TEST(ManPagesTest, ZdxseekSessionIsWhatTheProgramsAnswerOnTheExampleList) {
  const Page page = pages()[1];
  ASSERT_EQ(page.name, "zdxseek.1");
  const std::string text = render(kRenderers[0], page);
  ASSERT_FALSE(text.empty());
  const std::vector<std::string> pageLines = withoutEdgeBars(linesOf(text));
  const std::string queries = pagesQueries(pageLines);
  ASSERT_FALSE(queries.empty()) << page.name << " gives no \"$ printf '...' | zdxseek\" command";

  TempDir dir;
  dir.write("EXCH.LST", sourceFile("examples/EXCH.LST"));
  ASSERT_EQ(runProgram(testing::zdxmakePath(), dir.path()).status, 0);
  RunOptions options;
  options.input = queries;
  const ProgramResult run = runProgram(testing::zdxseekPath(), dir.path(), options);
  ASSERT_EQ(run.status, 0) << run.output;
  std::string screen;
  for (char c : run.output) {
    if (c != '\r' && c != '\a')  // the bell is not shown
      screen += c;
  }

  const std::string first = "Area Code: (";
  const std::string last(zdxseek_messages::kNormalEnd);
  const std::vector<std::string> answered = linesFromTo(linesOf(screen), first, last);
  ASSERT_FALSE(answered.empty()) << screen;
  EXPECT_EQ(linesFromTo(pageLines, first, last), answered)
      << page.name << " shows a session other than zdxseek answers on examples/EXCH.LST to:\n"
      << queries;
}

// The report in zdxlint's page, and the README's copy of it, are what
// zdxlint reports on the list the page shows.
TEST(ManPagesTest, ZdxlintExampleIsWhatZdxlintReports) {
  const Page page = pages()[3];
  ASSERT_EQ(page.name, "zdxlint.1");
  const std::vector<std::string> pageLines = linesOf(render(kRenderers[0], page));
  const std::string first = "$ cat EXCH.LST";
  const std::string command = "$ zdxlint";
  const std::vector<std::string> shown = linesFromTo(pageLines, first, command);
  ASSERT_TRUE(shown.size() > 2 && shown.back() == command) << page.name;
  std::string list;
  for (std::size_t i = 1; i + 1 < shown.size(); ++i)
    list += shown[i] + "\n";

  TempDir dir;
  dir.write("EXCH.LST", list);
  const ProgramResult run = runProgram(ZDXLINT_PATH, dir.path());
  std::vector<std::string> expected = shown;
  for (const std::string& line : linesOf(run.output + run.errors))
    expected.push_back(line);
  ASSERT_FALSE(run.errors.empty());
  const std::string last = expected.back();
  EXPECT_EQ(linesFromTo(pageLines, first, last), expected)
      << page.name << " shows a report other than zdxlint gives on its list";
  EXPECT_EQ(linesFromTo(linesOf(sourceFile("README.md")), first, last), expected)
      << "README.md shows a report other than zdxlint gives on its list";
}

// A finding with its names, quotes and numbers written as the page's
// catalogue writes them: node 'NAME', 'TEXT' and N.
std::string findingShape(const std::string& finding) {
  static const std::regex nodeName("node '[^']*'");
  static const std::regex quote("'[^'\\x01]*'( \\([0-9]+ characters\\))?");
  static const std::regex number("-?[0-9]+");
  std::string shape = std::regex_replace(finding, nodeName, "node \x01");
  shape = std::regex_replace(shape, quote, "'TEXT'");
  shape = std::regex_replace(shape, number, "N");
  return std::regex_replace(shape, std::regex("\x01"), "'NAME'");
}

// Every finding of the fixture lists stands in zdxlint's page, in the shape
// of one line of its catalogue.
TEST(ManPagesTest, ZdxlintPageListsEveryFinding) {
  const Page page = pages()[3];
  ASSERT_EQ(page.name, "zdxlint.1");
  std::set<std::string> catalogue;
  for (std::string line : linesOf(render(kRenderers[0], page))) {
    line.erase(0, line.find_first_not_of(" \t"));
    if (line.starts_with("error: ") || line.starts_with("warning: ") || line.starts_with("note: "))
      catalogue.insert(findingShape(line));
  }
  ASSERT_FALSE(catalogue.empty());
  std::size_t fixtures = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ZDX_SOURCE_DIR) + "/tests/lint")) {
    if (entry.path().extension() != ".expected")
      continue;
    ++fixtures;
    std::istringstream lines(sourceFile("tests/lint/" + entry.path().filename().string()));
    for (std::string line; std::getline(lines, line);) {
      // FILE:LINE:COLUMN: or FILE: before the severity.
      const std::string finding = line.substr(line.find(": ") + 2);
      EXPECT_TRUE(catalogue.contains(findingShape(finding)))
          << page.name << " does not list the finding of " << entry.path().filename().string()
          << ": " << finding << "\n(shape: " << findingShape(finding) << ")";
    }
  }
  EXPECT_GT(fixtures, 0U);
}

// zdxlint's page, read at 80 columns, fits them: its catalogue and its
// example wrap rather than run over.
TEST(ManPagesTest, ZdxlintPageFitsEightyColumns) {
  const Page page = pages()[3];
  ASSERT_EQ(page.name, "zdxlint.1");
  const Renderer narrow[] = {
      {"mandoc", ZDX_MANDOC, {"-T", "ascii", "-O", "width=80"}},
      {"groff", ZDX_GROFF, {"-mdoc", "-T", "ascii", "-P", "-cbou", "-rLL=78n"}},
  };
  for (const Renderer& renderer : narrow) {
    RunOptions options;
    options.args = renderer.options;
    options.args.push_back(page.path);
    const ProgramResult result = runProgram(renderer.path, ZDX_SOURCE_DIR, options);
    ASSERT_EQ(result.status, 0) << renderer.name << ": " << result.errors;
    for (const std::string& line : linesOf(withoutOverstrike(result.output)))
      EXPECT_LE(line.size(), 80U) << renderer.name << ": " << line;
  }
}

// The README shows the same run, so it is held to the programs too.
TEST(ManPagesTest, ReadmeSessionIsThePagesSession) {
  const Page page = pages()[1];
  const std::vector<std::string> pageLines = withoutEdgeBars(linesOf(render(kRenderers[0], page)));
  const std::string first = "Area Code: (";
  const std::string last(zdxseek_messages::kNormalEnd);
  const std::vector<std::string> session = linesFromTo(pageLines, first, last);
  ASSERT_FALSE(session.empty()) << page.name;
  EXPECT_EQ(linesFromTo(linesOf(sourceFile("README.md")), first, last), session);
}

// The words of a shown command line: blanks part them, but inside single
// quotes.
std::vector<std::string> wordsOf(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : command) {
    if (c == '\'') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord)
        words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord)
    words.push_back(word);
  return words;
}

// Every "$ zdxseek NUMBER..." shown with its answers, in the page and in the
// README, answers so on the example list.
TEST(ManPagesTest, AnswersShownAreWhatZdxseekAnswersOnTheExampleList) {
  TempDir dir;
  dir.write("EXCH.LST", sourceFile("examples/EXCH.LST"));
  ASSERT_EQ(runProgram(testing::zdxmakePath(), dir.path()).status, 0);
  const std::vector<std::pair<std::string, std::vector<std::string>>> sources = {
      {"zdxseek.1", linesOf(render(kRenderers[0], pages()[1]))},
      {"README.md", linesOf(sourceFile("README.md"))},
  };
  for (const auto& [name, lines] : sources) {
    int shown = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::size_t indent = lines[i].find_first_not_of(' ');
      const std::string_view line = indent == std::string::npos
                                        ? std::string_view()
                                        : std::string_view(lines[i]).substr(indent);
      if (!line.starts_with("$ zdxseek ") || line.find_first_of("<>|") != std::string_view::npos)
        continue;
      std::vector<std::string> answers;
      for (std::size_t k = i + 1; k < lines.size(); ++k) {
        const std::size_t at = lines[k].find_first_not_of(' ');
        if (at == std::string::npos || lines[k][at] == '$')
          break;
        answers.push_back(lines[k].substr(at));
      }
      RunOptions options;
      const std::vector<std::string> words = wordsOf(line.substr(2));
      options.args.assign(words.begin() + 1, words.end());
      const ProgramResult run = runProgram(testing::zdxseekPath(), dir.path(), options);
      std::string output;
      for (char c : run.output) {
        if (c != '\r')
          output += c;
      }
      EXPECT_EQ(answers, linesOf(output)) << name << ": " << line;
      EXPECT_EQ(run.errors, "") << name << ": " << line;
      ++shown;
    }
    EXPECT_GT(shown, 0) << name << " shows no answers of zdxseek";
  }
}

}  // namespace
}  // namespace zdx
