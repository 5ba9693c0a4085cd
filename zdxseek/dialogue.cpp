#include "zdxseek/dialogue.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "coverage/dialling_form.h"
#include "coverage/number_reading.h"
#include "coverage/reaching_nodes.h"
#include "coverage/telephone_number.h"
#include "system/exit_status.h"
#include "system/failure.h"
#include "system/message_text.h"
#include "system/quoted_text.h"
#include "zdxseek/messages.h"

namespace zdx {

namespace {

namespace messages = zdxseek_messages;

// A number that does not convert or fit 16 bits is a Failure whose detail is
// the line that says which, and what the prompt asked for (asked): a whole
// telephone number typed at it is named in the zdxseek command that answers it.
// Out of line: its strings would cost every query a stack guard.
[[gnu::noinline]] Failure typedNumberFailure(const std::string& line, bool tooLarge,
                                             std::string_view asked) {
  std::string number(messages::kNumberPlaceholder);
  if (const std::optional<TelephoneNumber> read = readTelephoneNumber(line).number) {
    number = std::string(read->areaCodeDigits()) + "-" + std::string(read->exchangeDigits()) +
             (read->hasLine ? "-" + std::string(read->lineDigits()) : "");
  }
  return Failure(
      FailureKind::kBadNumber,
      fillIn(tooLarge ? messages::kTypedOutOfRange : messages::kTypedNoNumber,
             {{messages::kTextPlaceholder, quotedText(line)},
              {messages::kAskedPlaceholder, fillIn(asked, messages::kNumberPlaceholder, number)}}));
}

[[gnu::always_inline]] inline std::int16_t readTypedNumber(const std::string& line,
                                                           std::string_view asked) {
  return readInt16(
      line, [&line, asked](bool tooLarge) { return typedNumberFailure(line, tooLarge, asked); });
}

// The line printNodeLine prints at the start of a line, stored to be printed
// again.
RecordedLine recordedNodeLine(const NodeRecord& record, bool firstLine) {
  RecordedLine line;
  LineRecorder recorder(line);
  Console console(recorder);
  printNodeLine(console, record, firstLine);
  recorder.finish();
  return line;
}

// The exchange prompt, until an empty line.
void askExchanges(const ReachingNodes& reaching, const NodeTable& table, Console& console,
                  LineInput& input, std::int16_t areaCode, const NodeSet& nodes) {
  const AreaAnswers answers(table, nodes);
  for (;;) {
    const std::string line = input.readPromptedLine("  Exch: ");
    if (line.empty())
      return;
    const std::int16_t exchange = readTypedNumber(line, messages::kAskedExchange);
    if (!isAnsweredExchange(exchange)) {
      ringBell(console);
      console.endLine();
      continue;
    }
    const NodeSet reached = reaching.of(areaCode, exchange);
    if (reached.empty()) {
      console.printLine("     No");
      continue;
    }
    bool firstLine = true;
    reached.forEach([&](int node) {
      answers.print(console, node, firstLine);
      firstLine = false;
    });
  }
}

}  // namespace

int runDialogue(const NodeTable& table, Console& console, LineInput& input) {
  const ReachingNodes reaching(table);
  for (;;) {
    console.endLine();
    console.endLine();
    std::int16_t areaCode;
    for (;;) {
      const std::string line = input.readPromptedLine("Area Code: (");
      if (line.empty()) {
        console.endLine();
        console.endLine();
        console.printLine(messages::kNormalEnd);
        return kSuccess;
      }
      areaCode = readTypedNumber(line, messages::kAskedAreaCode);
      if (isAnsweredAreaCode(areaCode))
        break;
      ringBell(console);
      console.endLine();
    }
    console.print(")");
    const NodeSet nodes = reaching.ofAreaCode(areaCode);
    if (nodes.empty()) {
      console.printLine("   No");
      continue;
    }
    console.endLine();
    askExchanges(reaching, table, console, input, areaCode, nodes);
  }
}

void printNodeLine(Console& console, const NodeRecord& record, bool firstLine) {
  if (firstLine) {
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
  // "  (dial " and the form are one piece too.
  if (hasDiallingForm(record.dialType))
    console.print("  (dial " + diallingForm(record.dialType, std::to_string(record.areaCode)) +
                  ")");
  console.endLine();
}

AreaAnswers::AreaAnswers(const NodeTable& table, const NodeSet& nodes) : table_(table) {
  nodes.forEach([&](int node) {
    const NodeRecord& record = table.records[static_cast<std::size_t>(node)];
    lines_[static_cast<std::size_t>(node)] = {recordedNodeLine(record, true),
                                              recordedNodeLine(record, false)};
  });
}

void ringBell(Console& console) {
  console.bell();
}

}  // namespace zdx
