/*
 * Builds message strings by joining text with values the caller has already worked out; nothing
 * here reads a list, keeps state or decides whether a finding applies. Nodes enter as ready
 * phrases (ref, lostRef) in the form nodeRef() gives. Small helpers settle plurals, role names and
 * line ranges, so that the sentences agree in wording. Where a node's count is part of the reason,
 * its sign picks the words, because a count of zero or less is described as reading one whole
 * group.
 */
#include "zdxlint/finding_text.h"

#include "list/list_messages.h"
#include "system/message_text.h"

namespace zdx::finding_text {

namespace {

std::string number(std::int64_t n) {
  return std::to_string(n);
}

// "1 field", "2 fields".
std::string counted(std::int64_t n, std::string_view one, std::string_view many) {
  // Only exactly 1 takes the singular, so 0 gives "0 fields".
  return number(n) + " " + std::string(n == 1 ? one : many);
}

std::string field(const std::string& quoted, const std::string& ref) {
  return "field " + quoted + " of " + ref;
}

// The views point at literals and stay valid after the call. With no default label, a compiler can
// warn when a FieldRole is added but not named here.
std::string_view roleName(FieldRole role) {
  switch (role) {
    case FieldRole::kDialType:
      return "dial type";
    case FieldRole::kCount:
      return "count";
    case FieldRole::kAreaCode:
      return "area code";
    case FieldRole::kExchange:
      break;
  }
  return "exchange";
}

// "the area code field '3O3' of node 'NAME' (line N)"
std::string roleField(const std::string& quoted, const std::string& ref, FieldRole role) {
  return "the " + std::string(roleName(role)) + " " + field(quoted, ref);
}

// How the count compares with the exchange fields that follow it.
std::string countAgainst(const std::string& ref, std::int16_t count, std::string_view follow) {
  // A positive count explains itself. Zero and below need the longer clause, since one group is
  // then read whatever the count says.
  if (count > 0)
    return ref + " has a count of " + number(count) + " but " + std::string(follow);
  return ref + " has a count of " + number(count) + ", for which one group of " +
         number(kExchangesPerGroup) + " exchange fields is read, but " + std::string(follow);
}

std::string lines(std::int64_t first, std::int64_t last) {
  return first == last ? "line " + number(first) : "lines " + number(first) + " to " + number(last);
}

// Ends in a blank because badNumber() and unexpectedEnd() go straight on with the cause.
constexpr std::string_view kStops = "; zdxmake stops with ";

}  // namespace

// The name goes in as given, neither trimmed nor escaped, so padding blanks show between the
// quotes.
std::string nodeRef(std::string_view name, std::int64_t line) {
  return "node '" + std::string(name) + "' (line " + number(line) + ")";
}

// Only one reason is told: when blanks stand before the '*', a name that is also too short goes
// unmentioned.
std::string lookAlikeSkipped(std::int64_t line, bool blanksBefore) {
  return "line " + number(line) + " looks like a node header but is skipped as a remark: " +
         (blanksBefore ? "blanks stand before its '*'"
                       : "its name is shorter than five characters");
}

std::string lookAlikeRead(std::int64_t line, const std::string& ref) {
  return "line " + number(line) + " looks like a node header but is read as fields of " + ref;
}

// The last words promise a single report, which holds only if the caller gives this once per list;
// nothing here keeps track.
std::string doubledLineEnd(std::int64_t line) {
  return "line " + number(line) + " ends in CR CR LF, a line end doubled as by a list converted " +
         "twice: zdxmake reads an empty line after each such line end, and each empty line " +
         "among a node's fields as a field of value 0; told here once for the list";
}

// The last clause depends on whether areaCode holds a value, not on the value, so an area code of
// 0 is still told. With 18 fields, 15 exchanges and 303 the text ends "18 fields, which set 15
// exchanges, the lost node's area code 303 among them".
std::string lostCascade(const std::string& ref, const std::string& lostRef, std::int64_t fields,
                        std::int64_t exchanges, std::optional<std::int16_t> areaCode) {
  return ref + " holds what it reads from the header line of " + lostRef +
         " on: " + counted(fields, "field", "fields") + ", which set " +
         counted(exchanges, "exchange", "exchanges") +
         (areaCode ? ", the lost node's area code " + number(*areaCode) + " among them" : "");
}

std::string nameRunsIntoRemark(const std::string& ref) {
  return "the name of " + ref + " holds a blank and then more text, as a name that runs into " +
         "the remark after it does; --unsafe-fixes pads the name with blanks (an unsafe fix)";
}

std::string sameName(const std::string& ref, std::int64_t firstLine) {
  return ref + " has the same name as the node on line " + number(firstLine) +
         "; both are written under that name";
}

std::string droppedNode(const std::string& ref) {
  return ref + " comes after the 76th node and is dropped";
}

std::string numbersOnHeader(const std::string& ref, std::int64_t numbers) {
  return "the header line of " + ref + " holds " + counted(numbers, "number", "numbers") +
         " after the name, which zdxmake does not read: a node's fields start on the next line";
}

// ref is the node whose header was found, before the one whose fields precede it on the line.
// Swapped, the sentence would still read well but name the wrong node.
std::string headerInLine(const std::string& ref, std::int64_t line, const std::string& before) {
  return "the header of " + ref + " stands in the middle of line " + number(line) +
         ", where the fields of " + before + " end; zdxmake takes it as a node all the same";
}

// exchangeFields counts the fields ahead of the header and is used only for a positive count: 30
// with 12 fields gives "whose count of 30 is more than the 12 exchange fields before it". For zero
// or less it drops out, as the fixed group size is the reason then.
std::string lostHeader(const std::string& lostRef, std::string_view lostName,
                       const std::string& ref, std::int16_t count, std::int64_t exchangeFields) {
  const std::string why =
      count > 0 ? "whose count of " + number(count) + " is more than the " +
                      counted(exchangeFields, "exchange field", "exchange fields") + " before it"
                : "whose count of " + number(count) + " reads one group of " +
                      number(kExchangesPerGroup) + " exchange fields";
  return "the header line of " + lostRef + " is read as fields of " + ref + ", " + why +
         "; node '" + std::string(lostName) + "' is lost";
}

// For a node cut short before its exchanges, when lostHeader() would have no count to quote. Any
// role but kDialType gives "no count".
std::string headerAsFields(const std::string& lostRef, std::string_view lostName,
                           const std::string& ref, FieldRole role) {
  return "the header line of " + lostRef + " is read as fields of " + ref + ", which has " +
         (role == FieldRole::kDialType ? "no fields" : "no count") + " before it; node '" +
         std::string(lostName) + "' is lost";
}

// The "too" leans on an earlier sentence about the same ref, such as lostHeader() or
// headerAsFields() gives, which is why no reason is repeated here.
std::string moreLost(const std::string& lostRef, std::string_view lostName,
                     const std::string& ref) {
  return "the header line of " + lostRef + " is read as fields of " + ref + " too; node '" +
         std::string(lostName) + "' is lost";
}

// Unlike lostHeader(), this tells the number of exchange fields for every count, since either the
// count or the one group was left unfilled. A count of 30 with one field gives "is more than the 1
// exchange field that follows"; no fields take the plural.
std::string endsInNode(const std::string& ref, std::int16_t count, std::int64_t exchangeFields) {
  return "the list ends inside " + ref + ", " +
         (count > 0 ? "whose count of " + number(count) + " is more than the "
                    : "whose count of " + number(count) + " reads one group of " +
                          number(kExchangesPerGroup) + " exchange fields, more than the ") +
         counted(exchangeFields, "exchange field", "exchange fields") +
         (exchangeFields == 1 ? " that follows" : " that follow") + "; the node is not written";
}

std::string endsInLostNode(const std::string& ref) {
  return "the list ends inside " + ref + ", which is not written";
}

std::string noFields(const std::string& ref) {
  return ref + " has no fields; the list ends inside the node, which is not written";
}

namespace {

// "the number 977 on line 60" or "the 4 numbers from 977 on line 60".
std::string skippedRun(std::int64_t numbers, const std::string& first, std::int64_t firstLine,
                       std::int64_t lastLine) {
  return numbers == 1 ? "the number " + first + " on " + lines(firstLine, lastLine)
                      : "the " + number(numbers) + " numbers from " + first + " on " +
                            lines(firstLine, lastLine);
}

}  // namespace

std::string skippedNumbers(const std::string& ref, std::int16_t count, std::int64_t numbers,
                           const std::string& first, std::int64_t firstLine,
                           std::int64_t lastLine) {
  return countAgainst(ref, count, "more numbers follow") + "; " +
         skippedRun(numbers, first, firstLine, lastLine) +
         (numbers == 1 ? " is skipped" : " are skipped");
}

// No node has begun yet, so there is no ref or count to give, and the lines alone tell the place.
std::string skippedBeforeNodes(std::int64_t numbers, const std::string& first,
                               std::int64_t firstLine, std::int64_t lastLine) {
  return skippedRun(numbers, first, firstLine, lastLine) +
         (numbers == 1 ? " stands before the first node and is skipped"
                       : " stand before the first node and are skipped");
}

std::string negativeCount(const std::string& ref, std::int16_t count) {
  return ref + " has a count of " + number(count) + ", which reads as a count of 0 does: one " +
         "group of " + number(kExchangesPerGroup) + " exchange fields";
}

std::string emptyCountSets(const std::string& ref, std::int16_t count, std::int64_t exchanges) {
  return ref + " has a count of " + number(count) + ", but its group of " +
         number(kExchangesPerGroup) + " exchange fields is read all the same and sets " +
         counted(exchanges, "exchange", "exchanges");
}

// ref already holds the header's line; line is a second place, given with the stop. tooLarge picks
// one of two texts from list_messages, so that their words are not kept twice.
std::string badNumber(const std::string& quoted, const std::string& ref, bool tooLarge, bool tab,
                      std::int64_t line) {
  return field(quoted, ref) + " " +
         std::string(tooLarge ? list_messages::kNumberTooLarge : list_messages::kNoValidNumber) +
         (tab ? " (a tab joins what it separates into one field)" : "") + std::string(kStops) +
         "a bad number on line " + number(line) + " and writes no data file";
}

// Each role ends the sentence its own way, because a 0 has a different effect in each place. As an
// exchange it lies outside 200 to 999, yet still takes one of the fields counted.
std::string emptyField(const std::string& ref, FieldRole role) {
  std::string text = "an empty field of " + ref + " is read as 0";
  switch (role) {
    case FieldRole::kDialType:
      return text + ", its dial type";
    case FieldRole::kCount:
      return text + ", its count";
    case FieldRole::kAreaCode:
      return text + ", the area code of a group";
    case FieldRole::kExchange:
      break;
  }
  return text + ", which uses up the count and sets nothing";
}

// quoted may cover several fields at once; fields then tells how many zeros they become.
std::string noNumber(const std::string& quoted, const std::string& ref, std::int64_t fields) {
  if (fields == 1)
    return field(quoted, ref) + " holds no number and is read as 0";
  return "fields " + quoted + " of " + ref + " hold no number and are read as " + number(fields) +
         " fields of value 0";
}

std::string textAfterNumbers(const std::string& quoted, const std::string& ref, std::int64_t fields,
                             std::int64_t line) {
  return "text " + quoted + " after the last number on line " + number(line) + " is read as " +
         counted(fields, "field", "fields") + " of value 0 of " + ref;
}

std::string textLine(const std::string& quoted, const std::string& ref, std::int64_t fields,
                     std::int64_t line) {
  return "line " + number(line) + " holds no number but its text " + quoted + " is read as " +
         counted(fields, "field", "fields") + " of value 0 of " + ref;
}

// range decides both how the ignored part is explained and which fix is offered. A value of 201
// with '-205' ignored gives "reads as 201: a range is read as its first number, and '-205' is
// ignored"; the fix is added only when fixable.
std::string textAfterNumber(const std::string& quoted, const std::string& ref, FieldRole role,
                            std::int16_t value, const std::string& ignored, bool range,
                            bool fixable) {
  const std::string rest = ignored.empty() ? "what follows its number" : ignored;
  const std::string fix =
      !fixable ? std::string()
      : range  ? " (an unsafe fix with --unsafe-fixes: the range written as its exchanges)"
               : " (an unsafe fix with --unsafe-fixes: the text cut off)";
  return roleField(quoted, ref, role) + " reads as " + number(value) +
         (range ? ": a range is read as its first number, and " + rest + " is ignored"
                : ": " + rest + " after the number is ignored") +
         fix;
}

std::string noLeadingDigit(const std::string& quoted, const std::string& ref, FieldRole role,
                           std::int16_t value) {
  return roleField(quoted, ref, role) + " reads as " + number(value) +
         ": no digit stands before its point or exponent";
}

std::string tabInField(const std::string& quoted, const std::string& ref, std::int16_t value) {
  return field(quoted, ref) + " holds a tab, which joins what it separates into one field: it " +
         "reads as " + number(value);
}

std::string unknownDialType(const std::string& ref, std::int16_t value) {
  return ref + " has dial type " + number(value) + ", which is kept but has no dialling form";
}

std::string otherAreaCode(const std::string& ref, std::int16_t value, std::int16_t before,
                          std::int64_t beforeLine) {
  return "area code " + number(value) + " of a group of " + ref + " differs from " +
         number(before) + " of its group on line " + number(beforeLine) +
         "; the node keeps only the area code of its last group";
}

std::string areaCodeOutside(const std::string& ref, std::int16_t value) {
  return "area code " + number(value) + " of " + ref +
         " is outside 201 to 919, which zdxseek never asks for: the node never answers";
}

std::string outsideExchanges(const std::string& ref, std::int16_t value) {
  return "exchange " + number(value) + " of " + ref +
         " is outside 200 to 999; it uses up the count and sets nothing";
}

// The text tells only where the exchange first stood; the line of the repeat has to come from the
// place reported with it.
std::string sameExchange(const std::string& ref, std::int16_t value, std::int64_t firstLine) {
  return "exchange " + number(value) + " appears twice in " + ref + ", first on line " +
         number(firstLine) + "; it is set once but uses up the count twice";
}

std::string notPlainDigits(const std::string& quoted, const std::string& ref, std::int16_t value) {
  return field(quoted, ref) + " is not written as plain digits and reads as " + number(value);
}

std::string rounded(const std::string& quoted, const std::string& ref, std::int16_t value) {
  return field(quoted, ref) + " has a fraction and is rounded to " + number(value);
}

std::string ampersandForm(const std::string& quoted, const std::string& ref, bool hexadecimal,
                          std::int16_t value) {
  return field(quoted, ref) + " is written in " + (hexadecimal ? "hexadecimal" : "octal") +
         " and reads as " + number(value);
}

std::string unexpectedEnd(const std::string& ref, std::int64_t line) {
  // Starts from the shared message with ref put in for its placeholder, so a change to that text
  // shows here too.
  return fillIn(list_messages::kFieldDue, list_messages::kNodePlaceholder, ref) +
         std::string(kStops) + "an unexpected end on line " + number(line) +
         " and writes no data file";
}

// The parameter lines hides the helper lines() in this body. The verb follows bytes alone: "the 1
// byte after it, on 1 line, is ignored".
std::string listEndMark(std::int64_t bytes, std::int64_t lines) {
  return "a Ctrl-Z ends the list here; the " + counted(bytes, "byte", "bytes") + " after it, on " +
         counted(lines, "line", "lines") + ", " + (bytes == 1 ? "is" : "are") + " ignored";
}

std::string noCompleteNode() {
  return "the list holds no complete node; zdxmake writes no data file";
}

}  // namespace zdx::finding_text
