#include "checker/lookup.h"

#include <span>
#include <string>

#include "coverage/number_reading.h"

namespace zdx {

namespace {

std::int16_t readTypedNumber(const std::string& line) {
  return roundToInt16(parseNumber(line));
}

std::span<const NodeRecord> nodesOf(const NodeTable& table) {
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
  const std::string areaCodeText = std::to_string(areaCode);
  for (;;) {
    const std::string line = input.readPromptedLine("  Exch: ");
    if (line.empty())
      return;
    const std::int16_t exchange = readTypedNumber(line);
    if (exchange < kFirstExchange || exchange > kLastExchange) {
      ringBell(console);
      console.endLine();
      continue;
    }
    bool found = false;
    for (const NodeRecord& record : nodesOf(table)) {
      if (record.areaCode == areaCode && hasExchange(record.exchangeBits, exchange)) {
        printNodeLine(console, record, areaCodeText, !found);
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

void printNodeLine(Console& console, const NodeRecord& record, std::string_view areaCodeText,
                   bool firstLine) {
  if (firstLine) {
    console.printBlanks(5);
    console.print("Yes,");
  } else {
    console.printBlanks(16);
    console.print(" and");
  }
  console.print(" via " + std::string(record.nodeName.data(), record.nodeName.size()));
  const std::string areaCode(areaCodeText);
  switch (record.dialType) {
    case kDialNumber:
      console.print("  (dial number)");
      break;
    case kDialAreaCodeAndNumber:
      console.print("  (dial " + areaCode + " + number)");
      break;
    case kDialOneAreaCodeAndNumber:
      console.print("  (dial 1 + " + areaCode + " + number)");
      break;
    default:
      break;
  }
  console.endLine();
}

void ringBell(Console& console) {
  console.bell();
}

}  // namespace zdx
