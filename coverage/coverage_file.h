// The coverage data file. No header, version or checksum; every integer is
// 16 bits, signed, little-endian; no padding anywhere.
//
//   offset        bytes  field
//   0             2      node count n
//   2 + 109*i     109    record i, for i from 0 to n - 1
//
// One record:
//
//   0             2      areaCode
//   2             2      dialType
//   4             5      nodeName, one byte per character, no terminator
//   9 + 2*w       2      word w of exchangeBits, w from 0 to 49
//
// A file of n records is 2 + 109*n bytes long.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "coverage/node_table.h"
#include "system/byte_source.h"

namespace zdx {

inline constexpr std::string_view kCoverageFileName = "ZDXEXCH.DAT";
inline constexpr std::size_t kWordBytes = 2;
inline constexpr std::size_t kCountBytes = kWordBytes;
// areaCode, dialType, nodeName and the words of exchangeBits.
inline constexpr std::size_t kRecordBytes =
    kWordBytes + kWordBytes + kNodeNameLength + kWordBytes * kBitmapWords;
static_assert(kRecordBytes == 109, "the layout above");

constexpr std::size_t coverageFileSize(int count) {
  return kCountBytes + kRecordBytes * static_cast<std::size_t>(count);
}

enum class LoadResult {
  kComplete,
  kEndedEarly,    // the data ran out before the table was complete
  kTooManyNodes,  // the count exceeds kMaxNodes; nothing past the count was read
};

// The count and records 0 to count - 1, in file layout.
std::string encodeCoverageFile(const NodeTable& table);

// Fills a new table from source, one field at a time in layout order. A field
// that the data ends within keeps the bytes it got, zero-filled. The data has
// ended when the latest field read came up short; that is tested before each
// areaCode, dialType and bitmap word, never after the last word of a record,
// so a file 1 or 2 bytes short of its count reads as complete. Bytes past the
// last record are never read. A count of 0 or less gives an empty table.
LoadResult readCoverageFile(ByteSource& source, NodeTable& table);

}  // namespace zdx
