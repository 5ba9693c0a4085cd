// The promise of zdxseek's answers: for a telephone number, the nodes that
// --format=json names, with their dial, are those the piped dialogue prints,
// done the plain way of tests/support/plain_dialogue.h, for the same area
// code and exchange, in the same order. Both sides are
// given as lines "NAME-IN-HEX DIAL", DIAL "-" where the node has no
// dialling form; the dialogue's form is turned into the digits to dial when
// the number has its last four ("1 + 415 + number" and 3921234 give
// 14153921234).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "coverage/node_table.h"
#include "coverage/reaching_nodes.h"
#include "coverage/telephone_number.h"
#include "tests/support/json_name_bytes.h"
#include "tests/support/plain_dialogue.h"
#include "tests/support/string_sink.h"
#include "zdxseek/answer_writer.h"

namespace zdx::testing {

inline std::string hexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (char c : bytes) {
    hex.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    hex.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
  }
  return hex;
}

// The nodes of the JSON answer to number, as a parser reads them.
inline std::string jsonAnswerNodes(const NodeTable& table, const TelephoneNumber& number) {
  StringSink out;
  {
    const ReachingNodes reaching(table);
    AnswerWriter writer(table, AnswerFormat::kJson, out);
    writer.write(number, reaching.of(number.areaCode(), number.exchange()));
  }
  const nlohmann::json answer = nlohmann::json::parse(out.bytes());
  std::string nodes;
  for (const nlohmann::json& node : answer.at("nodes")) {
    nodes += hexOf(bytesOfName(node.at("name").get<std::string>())) + " ";
    nodes += node.at("dial").is_null() ? "-" : node.at("dial").get<std::string>();
    nodes += "\n";
  }
  return nodes;
}

// The keys that ask the dialogue for the number's area code and exchange,
// typed as their digits stand.
inline std::string dialogueKeys(const TelephoneNumber& number) {
  return std::string(number.areaCodeDigits()) + "\r" + std::string(number.exchangeDigits()) +
         "\r\r\r";
}

// The nodes the plain dialogue prints for the number; names must hold no
// CR LF.
inline std::string dialogueAnswerNodes(const NodeTable& table, const TelephoneNumber& number) {
  const std::string exchange(number.exchangeDigits());
  const std::string output = plainDialogue(table, dialogueKeys(number)).output;
  // The answer follows the typed exchange on its line; each further node
  // has a line of its own.
  const std::string echo = "  Exch: " + exchange + "     Yes, via ";
  const std::string later = std::string(16, ' ') + " and via ";
  std::string nodes;
  std::size_t at = output.find(echo);
  if (at == std::string::npos)
    return nodes;
  at += echo.size();
  for (;;) {
    const std::string_view name = std::string_view(output).substr(at, kNodeNameLength);
    const std::size_t end = output.find("\r\n", at + kNodeNameLength);
    std::string_view rest =
        std::string_view(output).substr(at + kNodeNameLength, end - at - kNodeNameLength);
    std::string dial = "-";
    if (rest.starts_with("  (dial ") && rest.ends_with(")")) {
      dial = std::string(rest.substr(8, rest.size() - 9));
      if (number.hasLine) {
        std::string digits;
        for (std::size_t i = 0; i < dial.size();) {
          if (dial.compare(i, 3, " + ") == 0) {
            i += 3;
          } else if (dial.compare(i, 6, "number") == 0) {
            digits += exchange + std::string(number.lineDigits());
            i += 6;
          } else {
            digits += dial[i++];
          }
        }
        dial = digits;
      }
    }
    nodes += hexOf(name) + " " + dial + "\n";
    if (output.compare(end + 2, later.size(), later) != 0)
      return nodes;
    at = end + 2 + later.size();
  }
}

// A way of writing number, chosen by form.
inline std::string writtenAs(const TelephoneNumber& number, unsigned form) {
  const std::string a(number.areaCodeDigits()), e(number.exchangeDigits()), l(number.lineDigits());
  const std::string tail = number.hasLine ? "-" + l : "";
  switch (form % 7) {
    case 0:
      return a + "-" + e + tail;
    case 1:
      return "(" + a + ") " + e + tail;
    case 2:
      return a + "." + e + (number.hasLine ? "." + l : "");
    case 3:
      return a + e + l;
    case 4:
      return "1-" + a + "-" + e + tail;
    case 5:
      return "+1 " + a + " " + e + (number.hasLine ? " " + l : "");
    default:
      return "  " + a + " " + e + tail + "\t";
  }
}

}  // namespace zdx::testing
