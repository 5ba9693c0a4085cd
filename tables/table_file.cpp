/*
 * Tells a data file from an exchange list by its bytes alone, and reads either into a
 * RemarkedTable. tableOfEitherForm asks formOf and hands the bytes to the matching reader, each of
 * which wraps them in a MemorySource for the parser the form needs. The whole file is held in
 * memory, since the choice depends on its exact size.
 */
#include "tables/table_file.h"

#include <cstdint>
#include <string>

#include "coverage/coverage_file.h"
#include "list/exchange_list.h"
#include "system/failure.h"
#include "system/memory_source.h"

namespace zdx {

namespace {

constexpr std::string_view kNoCompleteNode = ": holds no complete node";

// Fills the observer's place in readExchangeList for callers that want only the table and its
// remarks.
class Unobserved : public ListReadingObserver {
  void nodeFound(std::string_view, std::int64_t) override {}
  void endedInNode(std::int64_t) override {}
  void tooManyNodes(std::string_view, std::int64_t, std::int64_t) override {}
  void headerReadAsField(std::int64_t, std::string_view, FieldRole, std::int16_t) override {}
};

}  // namespace

TableForm formOf(std::string_view bytes) {
  if (bytes.size() < kCountBytes)
    return TableForm::kList;
  // Low byte first, then taken as signed 16 bits: 2C 01 gives 300, while FF FF gives -1 and so a
  // list.
  const int count = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]) |
                                              static_cast<unsigned char>(bytes[1]) << 8);
  return count >= 0 && count <= kMaxNodes && bytes.size() == coverageFileSize(count)
             ? TableForm::kDataFile
             : TableForm::kList;
}

std::string allBytes(ByteSource& source) {
  std::string bytes;
  constexpr std::size_t kChunk = 1 << 16;
  // A chunk not filled is taken as the end, so source must give short counts only there: 70000
  // bytes come as 65536 and then 4464.
  for (std::size_t got = kChunk; got == kChunk;) {
    const std::size_t size = bytes.size();
    bytes.resize(size + kChunk);
    got = source.read(bytes.data() + size, kChunk);
    bytes.resize(size + got);
  }
  return bytes;
}

RemarkedTable tableOfDataFile(std::string_view bytes) {
  RemarkedTable read;
  MemorySource source(bytes);
  readCoverageFile(source, read.table);
  return read;
}

RemarkedTable tableOfList(std::string_view bytes, std::string_view name) {
  RemarkedTable read;
  MemorySource source(bytes);
  Unobserved nobody;
  readExchangeList(source, read.table, read.remarks, nobody, name);
  if (read.table.count == 0)
    throw Failure(FailureKind::kUnexpectedEnd, std::string(name) + std::string(kNoCompleteNode));
  return read;
}

RemarkedTable tableOfEitherForm(std::string_view bytes, std::string_view name) {
  return formOf(bytes) == TableForm::kDataFile ? tableOfDataFile(bytes) : tableOfList(bytes, name);
}

}  // namespace zdx
