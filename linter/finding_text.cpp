/*
 * Turns the facts of a lint finding into one sentence by joining strings; no list is read and no
 * rule is checked here, so a sentence is only as right as the arguments given. nodeRef makes the
 * name of a node in the form that fits the ref and lostRef parameters, which stand either at the
 * start of a sentence or after "of". The helpers in the unnamed namespace supply plurals, line
 * ranges, the clause on the count and the clause on lost nodes, so related findings share their
 * wording. No state is kept between calls.
 */
#include "linter/finding_text.h"

#include "coverage/quoted_text.h"

namespace zdx::finding_text {

namespace {

std::string number(std::int64_t n) {
  return std::to_string(n);
}

// "1 field", "2 fields".
std::string counted(std::int64_t n, std::string_view one, std::string_view many) {
  // Only exactly 1 takes the singular, so an n of 0 gives "0 fields".
  return number(n) + " " + std::string(n == 1 ? one : many);
}

std::string quoted(std::string_view text) {
  return quotedText(text);
}

std::string field(std::string_view text, const std::string& ref) {
  return "field " + quoted(text) + " of " + ref;
}

// How the count compares with the exchange fields that follow it.
std::string countAgainst(const std::string& ref, std::int16_t count, std::string_view follow) {
  // A count of zero or less still has one group of exchange fields read, so the sentence must say
  // where that demand comes from; a positive count explains itself.
  if (count > 0)
    return ref + " has a count of " + number(count) + " but " + std::string(follow);
  return ref + " has a count of " + number(count) + ", for which one group of " +
         number(kExchangesPerGroup) + " exchange fields is read, but " + std::string(follow);
}

std::string lines(std::int64_t first, std::int64_t last) {
  return first == last ? "line " + number(first) : "lines " + number(first) + " to " + number(last);
}

// Begins with its own semicolon and ends in a space, so it goes straight after a clause and
// straight before the name of the failure.
constexpr std::string_view kStops = "; zdxmake stops with ";

// What becomes of the header lines read as fields, and of the node.
std::string lost(const std::string& lostRef, std::int64_t moreLost, std::string_view readAs,
                 bool listEnds) {
  // moreLost counts the nodes beyond lostRef, not the total: 0 means lostRef alone, and 2 gives
  // "the header lines of ... and 2 more nodes are read as ... and those nodes are lost", three
  // nodes in all.
  std::string text = moreLost == 0
                         ? "the header line of " + lostRef + " is read as " + std::string(readAs) +
                               " and that node is lost"
                         : "the header lines of " + lostRef + " and " +
                               counted(moreLost, "more node", "more nodes") + " are read as " +
                               std::string(readAs) + " and those nodes are lost";
  // "The node" here is the one whose fields were being read, not lostRef, so this adds a further
  // loss to those already told.
  if (listEnds)
    text += ", and the list ends inside the node, which is not written";
  return text;
}

}  // namespace

std::string nodeRef(std::string_view name, std::int64_t line) {
  return "node '" + std::string(name) + "' (line " + number(line) + ")";
}

// Only one reason is given: when blanks stand before the '*', a short name goes unmentioned.
std::string lookAlikeSkipped(std::int64_t line, bool blanksBefore) {
  return "line " + number(line) + " looks like a node header but is skipped as a remark: " +
         (blanksBefore ? "blanks stand before its '*'"
                       : "its name is shorter than five characters");
}

std::string lookAlikeRead(std::int64_t line, const std::string& ref) {
  return "line " + number(line) + " looks like a node header but is read as fields of " + ref;
}

std::string sameName(const std::string& ref, std::int64_t firstLine) {
  return ref + " has the same name as the node on line " + number(firstLine) +
         "; both are written under that name";
}

// The limit is spelled out in the text, so a change of the table's size has to be made here as
// well.
std::string droppedNode(const std::string& ref) {
  return ref + " comes after the 76th node and is dropped";
}

// With a count of 12, 5 exchange fields, moreLost 0 and listEnds false this reads "(ref) has a
// count of 12 but 5 exchange fields follow; the header line of (lostRef) is read as exchange
// fields and that node is lost".
std::string lostNode(const std::string& ref, std::int16_t count, std::int64_t exchangeFields,
                     const std::string& lostRef, std::int64_t moreLost, bool listEnds) {
  return countAgainst(ref, count,
                      counted(exchangeFields, "exchange field follows", "exchange fields follow")) +
         "; " + lost(lostRef, moreLost, "exchange fields", listEnds);
}

// No count is quoted, since the node reached the next header line without any field of its own;
// "its fields" refers back to ref.
std::string lostForFields(const std::string& ref, const std::string& lostRef, std::int64_t moreLost,
                          bool listEnds) {
  return ref + " has no fields before the next header line; " +
         lost(lostRef, moreLost, "its fields", listEnds);
}

// Opens like lostNode but names no lost header, for a list that runs out before the count is met.
std::string endsInNode(const std::string& ref, std::int16_t count, std::int64_t exchangeFields) {
  return countAgainst(ref, count,
                      counted(exchangeFields, "exchange field follows", "exchange fields follow")) +
         "; the list ends inside the node, which is not written";
}

std::string noFields(const std::string& ref) {
  return ref + " has no fields; the list ends inside the node, which is not written";
}

std::string skippedNumbers(const std::string& ref, std::int16_t count, std::int64_t numbers,
                           std::int64_t firstLine, std::int64_t lastLine) {
  return countAgainst(ref, count, "more numbers follow") + "; " +
         (numbers == 1 ? std::string("the number on ") + lines(firstLine, lastLine) + " is skipped"
                       : "the " + number(numbers) + " numbers on " + lines(firstLine, lastLine) +
                             " are skipped");
}

// The wording suits a count of zero or less, where a group is read although the count asks for
// none.
std::string emptyCountSets(const std::string& ref, std::int16_t count, std::int64_t exchanges) {
  return ref + " has a count of " + number(count) + ", but its group of " +
         number(kExchangesPerGroup) + " exchange fields is read all the same and sets " +
         counted(exchanges, "exchange", "exchanges");
}

// tooLarge chooses between the two reasons, and tab adds the likely cause in brackets. The line is
// passed apart from ref because ref carries the node's header line, while zdxmake reports the line
// it stops on.
std::string badNumber(std::string_view text, const std::string& ref, bool tooLarge, bool tab,
                      std::int64_t line) {
  return field(text, ref) + (tooLarge ? " does not fit 16 bits" : " is no valid number") +
         (tab ? " (a tab joins what it separates into one field)" : "") + std::string(kStops) +
         "a bad number on line " + number(line) + " and writes no data file";
}

// The value is 0 in each case; the role decides what that 0 does to the node.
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
      // Leaves the switch for the return below, which also gives the function a result on every
      // path.
      break;
  }
  return text + ", which uses up the count and sets nothing";
}

std::string noNumber(std::string_view text, const std::string& ref) {
  return field(text, ref) + " holds no number and is read as 0";
}

// One run of text can split into several fields, so the number of fields is given as well as the
// text.
std::string textAfterNumbers(std::string_view text, const std::string& ref, std::int64_t fields,
                             std::int64_t line) {
  return "text " + quoted(text) + " after the last number on line " + number(line) +
         " is read as " + counted(fields, "field", "fields") + " of value 0 of " + ref;
}

std::string textLine(std::string_view text, const std::string& ref, std::int64_t fields,
                     std::int64_t line) {
  return "line " + number(line) + " holds no number but its text " + quoted(text) + " is read as " +
         counted(fields, "field", "fields") + " of value 0 of " + ref;
}

std::string tabInField(std::string_view text, const std::string& ref, std::int16_t value) {
  return field(text, ref) + " holds a tab, which joins what it separates into one field: it " +
         "reads as " + number(value);
}

std::string unknownDialType(const std::string& ref, std::int16_t value) {
  return ref + " has dial type " + number(value) + ", which is kept but has no dialling form";
}

// value is the area code that differs, and kept is the one from the node's last group, which wins.
std::string otherAreaCode(const std::string& ref, std::int16_t value, std::int16_t kept) {
  return "area code " + number(value) + " of a group of " + ref +
         " differs from that of its last group; the node keeps " + number(kept);
}

// The bounds are part of the text and have to follow any change in the range of exchanges.
std::string outsideExchanges(const std::string& ref, std::int16_t value) {
  return "exchange " + number(value) + " of " + ref +
         " is outside 200 to 999; it uses up the count and sets nothing";
}

std::string sameExchange(const std::string& ref, std::int16_t value, std::int64_t firstLine) {
  return "exchange " + number(value) + " appears twice in " + ref + ", first on line " +
         number(firstLine) + "; it is set once but uses up the count twice";
}

std::string rounded(std::string_view text, const std::string& ref, std::int16_t value) {
  return field(text, ref) + " has a fraction and is rounded to " + number(value);
}

std::string ampersandForm(std::string_view text, const std::string& ref, bool hexadecimal,
                          std::int16_t value) {
  return field(text, ref) + " is written in " + (hexadecimal ? "hexadecimal" : "octal") +
         " and reads as " + number(value);
}

std::string unexpectedEnd(const std::string& ref, std::int64_t line) {
  return "the list ends where a field of " + ref + " is due" + std::string(kStops) +
         "an unexpected end on line " + number(line) + " and writes no data file";
}

// The parameter lines hides the helper of the same name inside this function. The verb follows
// bytes alone: 1 byte "is" ignored, 0 or 2 bytes "are".
std::string listEndMark(std::int64_t bytes, std::int64_t lines) {
  return "a Ctrl-Z ends the list here; the " + counted(bytes, "byte", "bytes") + " after it, on " +
         counted(lines, "line", "lines") + ", " + (bytes == 1 ? "is" : "are") + " ignored";
}

std::string noCompleteNode() {
  return "the list holds no complete node; zdxmake writes no data file";
}

}  // namespace zdx::finding_text
