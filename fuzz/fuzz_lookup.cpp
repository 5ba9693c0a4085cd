// The dialogue of zdxseek over a random table and random piped keys: the
// output bytes and the end of runDialogue, read through the line input of piped
// keys (its runs of characters, the index and the lines kept per area code),
// are those of the plain path of tests/support/plain_dialogue.h, byte for
// byte, whatever the reads the keys come in.
//
// The input: a count byte (-2 to 76 nodes); two bytes of read lengths; 9
// bytes a node (area code, dial type, the five name bytes, the share of the
// exchanges it reaches and a seed for which); the rest are the keys.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "coverage/node_table.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_node.h"
#include "tests/support/plain_dialogue.h"

namespace zdx {
namespace {

// Mostly the area codes the keys of the seeds ask for.
constexpr std::array<std::int16_t, 8> kAreaCodes = {201, 303, 415, 919, 201, 303, 0, -303};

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
  while (table.count < count && data.size() >= kFuzzNodeBytes) {
    table.records[static_cast<std::size_t>(table.count++)] =
        fuzzNode(data.substr(0, kFuzzNodeBytes), kAreaCodes);
    data.remove_prefix(kFuzzNodeBytes);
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
