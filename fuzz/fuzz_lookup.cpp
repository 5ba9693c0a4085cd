// The dialogue of zdxseek over a random table and random piped keys: the
// output bytes and the end of runLookup, read through the line input of piped
// keys (its runs of characters, the index and the lines kept per area code),
// are those of the plain road of tests/support/plain_dialogue.h, byte for
// byte, whatever the reads the keys come in.
//
// The input: a count byte (-2 to 76 nodes); two bytes of read lengths; 9
// bytes a node (area code, dial type, the five name bytes, the share of the
// exchanges it reaches and a seed for which); the rest are the keys.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "coverage/node_table.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/plain_dialogue.h"

namespace zdx {
namespace {

constexpr std::size_t kNodeBytes = 9;

NodeRecord nodeOf(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // Mostly the area codes the keys of the seeds ask for.
  constexpr std::int16_t kAreaCodes[] = {201, 303, 415, 919, 201, 303, 0, -303};
  constexpr DialType kDialTypes[] = {kDialNumber, kDialAreaCodeAndNumber, kDialOneAreaCodeAndNumber,
                                     0, -10};
  NodeRecord record;
  record.areaCode = kAreaCodes[byte(0) % 8];
  record.dialType = kDialTypes[byte(1) % 5];
  for (std::size_t i = 0; i < kNodeNameLength; ++i)
    record.nodeName[i] = bytes[2 + i];
  const unsigned share = byte(7);
  std::uint32_t state = byte(8) * 2654435761u + 1;
  for (int e = kFirstExchange; e <= kLastExchange; ++e) {
    state = state * 1103515245u + 12345u;
    if (((state >> 16) & 0xFF) < share)
      setExchange(record.exchangeBits, static_cast<std::int16_t>(e));
  }
  return record;
}

void check(std::string_view data) {
  if (data.size() < 3)
    return;
  const int count = static_cast<unsigned char>(data[0]) % (kMaxNodes + 3) - 2;
  std::vector<std::size_t> reads;
  for (std::size_t i = 1; i < 3; ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    reads.push_back((byte & 0xF) + 1u);
    reads.push_back((byte >> 4) == 0xF ? 4096u : (byte >> 4) + 1u);
  }
  data.remove_prefix(3);
  NodeTable table;
  while (table.count < count && data.size() >= kNodeBytes) {
    table.records[static_cast<std::size_t>(table.count++)] = nodeOf(data.substr(0, kNodeBytes));
    data.remove_prefix(kNodeBytes);
  }
  if (count < 0)
    table.count = static_cast<std::int16_t>(count);
  const testing::DialogueRun plain = testing::plainDialogue(table, data);
  const testing::DialogueRun real = testing::realDialogue(table, data, reads);
  ZDX_FUZZ_CHECK(real.end == plain.end);
  ZDX_FUZZ_CHECK(real.output == plain.output);
}

}  // namespace
}  // namespace zdx

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdx::check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
