/*
 * Converts a node table to the bytes of the coverage file and back. Encoding appends the count and
 * then each record's fields in layout order. Reading asks the source twice, first for the count
 * and then for exactly the records it promises, and lets FieldReader cut each block into fields.
 * Both loops must take the fields in the same order, since nothing in the file marks where one
 * ends.
 */
#include "coverage/coverage_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace zdx {

namespace {

// Shifting puts the low byte first whatever the host's byte order: 303 is 0x012F and goes out as
// 2F 01.
void putInt16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// Reads fields from bytes that a single read brought in; a field that runs
// past them is short, like a read at the end of the file.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

  void readField(char* field, std::size_t size) {
    const std::size_t got =
        position_ < bytes_.size() ? std::min(size, bytes_.size() - position_) : 0;
    std::memcpy(field, bytes_.data() + position_, got);
    std::memset(field + got, 0, size - got);
    position_ += got;
    // True only for a field cut short; one that ends exactly on the last byte leaves ended() false
    // until the next read.
    lastWasShort_ = got < size;
  }

  std::uint16_t readWord() {
    unsigned char field[2];
    readField(reinterpret_cast<char*>(field), sizeof field);
    return static_cast<std::uint16_t>(field[0] | (field[1] << 8));
  }

  bool ended() const { return lastWasShort_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  bool lastWasShort_ = false;
};

}  // namespace

std::string encodeCoverageFile(const NodeTable& table) {
  std::string out;
  // A negative count writes no records, yet its 16 bits still go out: -1 gives FF FF.
  const int count = table.count < 0 ? 0 : table.count;
  out.reserve(coverageFileSize(count));
  putInt16(out, static_cast<std::uint16_t>(table.count));
  for (int i = 0; i < count; ++i) {
    const NodeRecord& record = table.records[static_cast<std::size_t>(i)];
    putInt16(out, static_cast<std::uint16_t>(record.areaCode));
    putInt16(out, static_cast<std::uint16_t>(record.dialType));
    out.append(record.nodeName.data(), record.nodeName.size());
    for (std::uint16_t word : record.exchangeBits.words)
      putInt16(out, word);
  }
  return out;
}

LoadResult readCoverageFile(ByteSource& source, NodeTable& table) {
  char countBytes[kCountBytes];
  FieldReader countReader(std::string_view(countBytes, source.read(countBytes, kCountBytes)));
  // The signed cast turns FF FF into -1 rather than 65535, so it counts as empty, not as too many.
  const auto count = static_cast<std::int16_t>(countReader.readWord());
  if (countReader.ended())
    return LoadResult::kEndedEarly;
  if (count <= 0)
    return LoadResult::kComplete;
  if (count > kMaxNodes)
    return LoadResult::kTooManyNodes;
  // Set before the records are filled, so after kEndedEarly it can exceed the number of complete
  // records.
  table.count = count;

  // The limit checked above bounds this buffer whatever the file claims; a count of 2 takes 218
  // bytes.
  std::vector<char> data(kRecordBytes * static_cast<std::size_t>(count));
  FieldReader reader(std::string_view(data.data(), source.read(data.data(), data.size())));
  for (int i = 0; i < count; ++i) {
    NodeRecord& record = table.records[static_cast<std::size_t>(i)];
    record.areaCode = static_cast<std::int16_t>(reader.readWord());
    if (reader.ended())
      return LoadResult::kEndedEarly;
    record.dialType = static_cast<DialType>(reader.readWord());
    if (reader.ended())
      return LoadResult::kEndedEarly;
    reader.readField(record.nodeName.data(), record.nodeName.size());
    for (std::uint16_t& word : record.exchangeBits.words) {
      if (reader.ended())
        return LoadResult::kEndedEarly;
      word = reader.readWord();
    }
  }
  return LoadResult::kComplete;
}

}  // namespace zdx
