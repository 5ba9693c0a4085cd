/*
 * Reads CSV bytes in one pass into a node table with remarks. read checks the header row, which
 * fixes the number of columns, then hands row after row from readRow to take. take checks the
 * fields and either adds the exchange to the last node or starts a new one, so row order matters.
 * An error throws a Failure naming the line where the current row starts, and no partial table is
 * returned.
 */
#include "zdxlist/csv_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "system/failure.h"

namespace zdx {

namespace {

constexpr char kQuote = '"';
constexpr std::array<std::string_view, 5> kColumns = {"node", "dial_type", "area_code", "exchange",
                                                      "remark"};
constexpr std::size_t kColumnsWithoutRemark = 4;
constexpr std::size_t kMostColumns = kColumns.size();

// One row's fields; a quoted one unquoted into its own string.
struct Row {
  // Views into the input or into unquoted, good until the next row is read into the same Row. The
  // extra slot lets a row with too many fields be told from a full one without storing the rest.
  std::array<std::string_view, kMostColumns + 1> fields;
  std::array<std::string, kMostColumns + 1> unquoted;
  std::size_t count = 0;  // up to one past the most, which is too many
};

class CsvReader {
 public:
  CsvReader(std::string_view bytes, std::string_view name) : bytes_(bytes), name_(name) {}

  RemarkedTable read() {
    Row row;
    if (!readRow(row))
      fail("no header row");
    columns_ = row.count;
    if ((columns_ != kMostColumns && columns_ != kColumnsWithoutRemark) ||
        !std::equal(kColumns.begin(), kColumns.begin() + static_cast<std::ptrdiff_t>(columns_),
                    row.fields.begin()))
      fail("the header row is not node,dial_type,area_code,exchange,remark");
    while (readRow(row))
      take(row);
    // The move is needed because a member is not moved out by a plain return.
    return std::move(read_);
  }

 private:
  [[noreturn]] void fail(std::string_view reason,
                         FailureKind kind = FailureKind::kBadNumber) const {
    throw Failure(kind,
                  std::string(name_) + ":" + std::to_string(rowLine_) + ": " + std::string(reason));
  }

  // A CR without an LF after it does not end a row and stays in the field.
  bool atRowEnd(std::size_t at) const {
    return at == bytes_.size() || bytes_[at] == '\n' ||
           (bytes_[at] == '\r' && at + 1 < bytes_.size() && bytes_[at + 1] == '\n');
  }

  // The next row that is not empty; false at the end of the bytes.
  bool readRow(Row& row) {
    // Empty lines are skipped but still counted, so the line numbers in errors stay right.
    while (at_ < bytes_.size() && atRowEnd(at_)) {
      at_ += bytes_[at_] == '\r' ? 2u : 1u;
      ++line_;
    }
    if (at_ >= bytes_.size())
      return false;
    // Kept apart from line_, which moves on when a quoted field spans lines.
    rowLine_ = line_;
    row.count = 0;
    while (true) {
      std::string_view field;
      if (bytes_[at_] == kQuote)
        field = quotedField(row.unquoted[std::min(row.count, kMostColumns)]);
      else {
        // A quote counts as quoting only at a field's start; later in an unquoted field it is an
        // ordinary byte.
        const std::size_t start = at_;
        while (at_ < bytes_.size() && bytes_[at_] != ',' && !atRowEnd(at_))
          ++at_;
        field = bytes_.substr(start, at_ - start);
      }
      if (row.count <= kMostColumns)
        row.fields[row.count++] = field;
      if (at_ < bytes_.size() && bytes_[at_] == ',') {
        ++at_;
        continue;
      }
      // A field that did not end at a comma, a row end or the end of the bytes must have been
      // quoted, as in "a"b.
      if (at_ < bytes_.size() && !atRowEnd(at_))
        fail("text after a quoted field");
      if (at_ < bytes_.size()) {
        at_ += bytes_[at_] == '\r' ? 2u : 1u;
        ++line_;
      }
      return true;
    }
  }

  // Starts on the opening quote and stops just past the closing one. A doubled quote gives one
  // quote, and commas and line ends inside are kept as text.
  std::string_view quotedField(std::string& text) {
    text.clear();
    for (++at_; at_ < bytes_.size(); ++at_) {
      const char c = bytes_[at_];
      if (c == '\n')
        ++line_;
      if (c != kQuote) {
        text.push_back(c);
      } else if (at_ + 1 < bytes_.size() && bytes_[at_ + 1] == kQuote) {
        text.push_back(kQuote);
        ++at_;
      } else {
        ++at_;
        return text;
      }
    }
    fail("a quoted field is left open", FailureKind::kUnexpectedEnd);
  }

  std::int16_t number(std::string_view text, std::string_view column) const {
    int value = 0;
    // Parsed as an int so that 40000 is read and then refused by range. from_chars stops at the
    // first byte that does not fit, so 12x fails the end test, and leading spaces or a plus sign
    // are refused too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value < INT16_MIN || value > INT16_MAX)
      fail(std::string(column) + " '" + std::string(text) + "' is no number from -32768 to 32767");
    return static_cast<std::int16_t>(value);
  }

  void take(const Row& row) {
    if (row.count != columns_)
      fail("the row has " + std::string(row.count > columns_ ? "more" : "fewer") +
           " fields than the header row");
    const std::string_view name = row.fields[0];
    if (name.size() != kNodeNameLength)
      fail("the node name is not five bytes");
    const std::int16_t dialType = number(row.fields[1], kColumns[1]);
    const std::int16_t areaCode = number(row.fields[2], kColumns[2]);
    const std::string_view exchangeText = row.fields[3];
    // 0 stands for an empty field; it cannot be mistaken for an exchange, since those start at
    // 200. A written 0 is refused.
    int exchange = 0;
    if (!exchangeText.empty()) {
      exchange = number(exchangeText, kColumns[3]);
      if (exchange < kFirstExchange || exchange > kLastExchange)
        fail("exchange '" + std::string(exchangeText) + "' is not from 200 to 999");
    }
    const std::string_view remark = columns_ == kMostColumns ? row.fields[4] : std::string_view();
    if (remark.find_first_of(std::string_view("\r\n\x1A", 3)) != std::string_view::npos)
      fail("the remark holds a CR, LF or Ctrl-Z that a list cannot carry");
    NodeTable& table = read_.table;
    const NodeRecord* last =
        table.count > 0 ? &table.records[static_cast<std::size_t>(table.count - 1)] : nullptr;
    // A node carries on only while its exchanges do not fall: 220 then 303 is one node, 303 then
    // 220 is two, and 220 twice sets the same exchange again. The null test comes first, as there
    // is no remark to compare before the first node.
    const bool sameNode = last != nullptr && lastExchange_ != 0 && exchange >= lastExchange_ &&
                          std::equal(name.begin(), name.end(), last->nodeName.begin()) &&
                          last->dialType == dialType && last->areaCode == areaCode &&
                          read_.remarks.back() == remark;
    if (!sameNode) {
      if (table.count >= kMaxNodes)
        fail("more than 76 nodes");
      // Taken only after the limit check, so the index stays within kMaxNodes. The remark is added
      // along with the record, which keeps the two in step.
      NodeRecord& record = table.records[static_cast<std::size_t>(table.count++)];
      std::copy(name.begin(), name.end(), record.nodeName.begin());
      record.dialType = dialType;
      record.areaCode = areaCode;
      read_.remarks.emplace_back(remark);
    }
    // Set even when the exchange is empty, so that the row after it starts a new node.
    lastExchange_ = exchange;
    if (exchange != 0)
      setExchange(table.records[static_cast<std::size_t>(table.count - 1)].exchangeBits,
                  static_cast<std::int16_t>(exchange));
  }

  std::string_view bytes_;
  std::string_view name_;
  std::size_t at_ = 0;
  std::int64_t line_ = 1;
  std::int64_t rowLine_ = 1;
  std::size_t columns_ = 0;
  int lastExchange_ = 0;  // of the row before; 0 for none
  RemarkedTable read_;
};

}  // namespace

RemarkedTable tableOfCsv(std::string_view bytes, std::string_view name) {
  return CsvReader(bytes, name).read();
}

}  // namespace zdx
