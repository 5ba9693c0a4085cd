/*
 * Runs a question-and-answer dialogue over a node table in two nested loops: an area code first,
 * then exchanges within it until an empty line leads back to the area code. An accepted exchange
 * is turned once into a word index and a mask, which are tested against the records of that area
 * code. Numbers are converted before they are range-checked, so an out-of-range value rings the
 * bell and is asked for again, while a failed conversion leaves the dialogue as an exception.
 */
#include "checker/lookup.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "coverage/number_reading.h"

namespace zdx {

namespace {

std::int16_t readTypedNumber(const std::string& line) {
  return roundToInt16(parseNumber(line));
}

std::span<const NodeRecord> nodesOf(const NodeTable& table) {
  // A negative count gives an empty span; cast as it is, it would become a huge length.
  return {table.records.data(), static_cast<std::size_t>(table.count < 0 ? 0 : table.count)};
}

bool anyNodeServes(const NodeTable& table, std::int16_t areaCode) {
  for (const NodeRecord& record : nodesOf(table)) {
    if (record.areaCode == areaCode)
      return true;
  }
  return false;
}

// The exchange prompt, until an empty line.
void askExchanges(const NodeTable& table, Console& console, LineInput& input,
                  std::int16_t areaCode) {
  // Built once per area code and kept for the whole loop, because of() returns views into its
  // strings.
  const DialForms dialForms(std::to_string(areaCode));
  for (;;) {
    const std::string line = input.readPromptedLine("  Exch: ");
    if (line.empty())
      return;
    const std::int16_t exchange = readTypedNumber(line);
    // Must come before exchangeBit, whose word indexes the record's bit array.
    if (exchange < kFirstExchange || exchange > kLastExchange) {
      ringBell(console);
      console.endLine();
      continue;
    }
    const ExchangeBit bit = exchangeBit(exchange);
    bool found = false;
    // Every record is visited, in table order; unrolled, the visit of one
    // that is not of the area code is little more than its comparison.
#pragma GCC unroll 4
    for (const NodeRecord& record : nodesOf(table)) {
      if (record.areaCode == areaCode &&
          (record.exchangeBits.words[static_cast<std::size_t>(bit.word)] & bit.mask) != 0) {
        printNodeLine(console, record, dialForms, !found);
        found = true;
      }
    }
    if (!found)
      console.printLine("     No");
  }
}

}  // namespace

int runLookup(const NodeTable& table, Console& console, LineInput& input) {
  for (;;) {
    // After an exchange prompt left empty, the first call ends that line and the second leaves a
    // blank one.
    console.endLine();
    console.endLine();
    std::int16_t areaCode;
    for (;;) {
      const std::string line = input.readPromptedLine("Area Code: (");
      if (line.empty()) {
        console.endLine();
        console.endLine();
        console.printLine("Normal termination");
        return 0;
      }
      areaCode = readTypedNumber(line);
      if (areaCode >= kFirstAreaCode && areaCode <= kLastAreaCode)
        break;
      ringBell(console);
      console.endLine();
    }
    console.print(")");
    if (!anyNodeServes(table, areaCode)) {
      console.printLine("   No");
      continue;
    }
    console.endLine();
    askExchanges(table, console, input, areaCode);
  }
}

DialForms::DialForms(std::string_view areaCodeText)
    : withAreaCode_("  (dial " + std::string(areaCodeText) + " + number)"),
      withOneAndAreaCode_("  (dial 1 + " + std::string(areaCodeText) + " + number)") {}

std::string_view DialForms::of(DialType dialType) const {
  switch (dialType) {
    case kDialNumber:
      return "  (dial number)";
    case kDialAreaCodeAndNumber:
      return withAreaCode_;
    case kDialOneAreaCodeAndNumber:
      return withOneAndAreaCode_;
    default:
      // Other dial types give an empty view, and printNodeLine then adds no form.
      return {};
  }
}

void printNodeLine(Console& console, const NodeRecord& record, const DialForms& dialForms,
                   bool firstLine) {
  if (firstLine) {
    // After "  Exch: 220" (11 columns), 5 blanks and "Yes," end at column 20, as do 16 blanks and
    // " and", so the names line up.
    console.printBlanks(5);
    console.print("Yes,");
  } else {
    console.printBlanks(16);
    console.print(" and");
  }
  // " via " and the name are one piece for the line-fit rule.
  constexpr std::string_view kVia = " via ";
  std::array<char, kVia.size() + kNodeNameLength> via;
  std::copy(kVia.begin(), kVia.end(), via.begin());
  std::copy(record.nodeName.begin(), record.nodeName.end(), via.begin() + kVia.size());
  console.print(std::string_view(via.data(), via.size()));
  if (const std::string_view dialForm = dialForms.of(record.dialType); !dialForm.empty())
    console.print(dialForm);
  console.endLine();
}

void ringBell(Console& console) {
  console.bell();
}

}  // namespace zdx
