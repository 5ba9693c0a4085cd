// readCoverageFile on arbitrary bytes: it never reads past the data nor past
// the records its count asks for, its result follows from the length alone,
// and a table it calls complete encodes back to the bytes it came from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "coverage/coverage_file.h"
#include "fuzz/fuzz_check.h"
#include "system/memory_source.h"

namespace zdx {
namespace {

bool isZero(const NodeRecord& record) {
  return record == NodeRecord{};
}

void check(std::string_view data) {
  MemorySource source(data);
  NodeTable table;
  const LoadResult result = readCoverageFile(source, table);

  ZDX_FUZZ_CHECK(source.position() <= data.size());
  ZDX_FUZZ_CHECK(table.count >= 0 && table.count <= kMaxNodes);
  for (int i = table.count; i < kMaxNodes; ++i)
    ZDX_FUZZ_CHECK(isZero(table.records[static_cast<std::size_t>(i)]));

  if (data.size() < kCountBytes) {
    ZDX_FUZZ_CHECK(result == LoadResult::kEndedEarly);
    return;
  }
  const auto count = static_cast<std::int16_t>(static_cast<unsigned char>(data[0]) |
                                               static_cast<unsigned char>(data[1]) << 8);
  if (count <= 0) {
    ZDX_FUZZ_CHECK(result == LoadResult::kComplete);
    ZDX_FUZZ_CHECK(table.count == 0);
    ZDX_FUZZ_CHECK(source.position() == kCountBytes);
    return;
  }
  if (count > kMaxNodes) {
    ZDX_FUZZ_CHECK(result == LoadResult::kTooManyNodes);
    ZDX_FUZZ_CHECK(table.count == 0);
    ZDX_FUZZ_CHECK(source.position() == kCountBytes);
    return;
  }

  const std::size_t size = coverageFileSize(count);
  ZDX_FUZZ_CHECK(source.position() <= size);
  // Only the last word of the last record goes untested, so up to 2 bytes may be missing.
  const bool longEnough = data.size() + 2 >= size;
  ZDX_FUZZ_CHECK((result == LoadResult::kComplete) == longEnough);
  ZDX_FUZZ_CHECK(result != LoadResult::kTooManyNodes);
  ZDX_FUZZ_CHECK(table.count == count);

  NodeTable written = table;
  if (result == LoadResult::kEndedEarly) {
    // The records read whole before the data ran out hold the file's bytes.
    written.count = static_cast<std::int16_t>((data.size() - kCountBytes) / kRecordBytes);
    const std::string bytes = encodeCoverageFile(written);
    ZDX_FUZZ_CHECK(data.substr(kCountBytes, bytes.size() - kCountBytes) ==
                   std::string_view(bytes).substr(kCountBytes));
    return;
  }
  const std::string bytes = encodeCoverageFile(written);
  ZDX_FUZZ_CHECK(bytes.size() == size);
  const std::size_t present = std::min(data.size(), size);
  ZDX_FUZZ_CHECK(data.substr(0, present) == std::string_view(bytes).substr(0, present));
  for (std::size_t i = present; i < size; ++i)
    ZDX_FUZZ_CHECK(bytes[i] == '\0');
}

}  // namespace
}  // namespace zdx

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdx::check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
