// zdxseek's answers over a random table and random lines of text: a line
// reads as the same telephone number, or as none, with the fast path for the
// usual forms and without; a number reads the same again from the way the
// answers write it, and --format=json names the nodes, with their dial,
// that the plain piped dialogue prints for it (tests/support/answer_property.h).
//
// The input: a count byte (0 to 76 nodes); 9 bytes a node (area code, dial
// type, the five name bytes, the share of the exchanges it reaches and a
// seed for which); the rest are the lines, ending LF.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "coverage/node_table.h"
#include "coverage/telephone_number.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_node.h"
#include "tests/support/answer_property.h"

namespace zdx {
namespace {

// The seeds' area codes, and those at the ends of the dialogue's range.
constexpr std::array<std::int16_t, 8> kAreaCodes = {415, 303, 201, 919, 200, 920, 0, 415};

// The dialogue's lines are told apart by CR LF: a name holds neither.
NodeRecord nodeOf(std::string_view bytes) {
  NodeRecord record = fuzzNode(bytes, kAreaCodes);
  for (char& c : record.nodeName) {
    if (c == '\r' || c == '\n')
      c = '_';
  }
  return record;
}

void check(std::string_view data) {
  if (data.empty())
    return;
  const int count = static_cast<unsigned char>(data[0]) % (kMaxNodes + 1);
  data.remove_prefix(1);
  NodeTable table;
  while (table.count < count && data.size() >= kFuzzNodeBytes) {
    table.records[static_cast<std::size_t>(table.count++)] = nodeOf(data.substr(0, kFuzzNodeBytes));
    data.remove_prefix(kFuzzNodeBytes);
  }
  while (!data.empty()) {
    const std::size_t end = std::min(data.find('\n'), data.size());
    const std::string_view line = data.substr(0, end);
    const TelephoneReading reading = readTelephoneNumber(line);
    data.remove_prefix(std::min(end + 1, data.size()));
    ZDX_FUZZ_CHECK(readTelephoneNumberByteByByte(line) == reading);
    ZDX_FUZZ_CHECK(reading.number.has_value() == (reading.refusal == NumberRefusal::kNone));
    if (!reading.number)
      continue;
    const TelephoneNumber& number = *reading.number;
    const std::string canonical =
        std::string(number.areaCodeDigits()) + "-" + std::string(number.exchangeDigits()) +
        (number.hasLine ? "-" + std::string(number.lineDigits()) : "") +
        (number.extensionLength != 0 ? " x" + std::string(number.extensionDigits()) : "");
    ZDX_FUZZ_CHECK(readTelephoneNumber(canonical).number == number);
    ZDX_FUZZ_CHECK(testing::jsonAnswerNodes(table, number) ==
                   testing::dialogueAnswerNodes(table, number));
  }
}

}  // namespace
}  // namespace zdx

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdx::check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
