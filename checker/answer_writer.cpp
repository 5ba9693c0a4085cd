/*
 * Writes the answer for one telephone number and its set of nodes as a text line, as CSV rows or
 * as a JSON object on one line. The constructor renders each node's name and dial type once for
 * the chosen format, and write() then hands each number to the method for that format. Output goes
 * to the sink piece by piece, so whatever decides if a piece belongs there is tested before it is
 * written.
 */
#include "checker/answer_writer.h"

#include <cstddef>

#include "coverage/csv_field.h"
#if ZDX_HAVE_JSON
#include "coverage/json_name.h"
#endif

namespace zdx {

namespace {

constexpr std::string_view kCsvHeader = "number,area_code,exchange,node,dial_type,dial\r\n";
constexpr std::string_view kCsvRowEnd = "\r\n";

std::string nameAs(AnswerFormat format, const std::array<char, kNodeNameLength>& name) {
  switch (format) {
    case AnswerFormat::kCsv:
      return csvField(name);
    case AnswerFormat::kJson:
#if ZDX_HAVE_JSON
      return jsonName(std::string_view(name.data(), name.size()));
#else
      break;
#endif
    case AnswerFormat::kText:
      break;
  }
  return std::string(name.data(), name.size());
}

// The dial types that writeDial() can spell out. For others the text gives the type's number, CSV
// an empty field and JSON null.
bool hasDialForm(DialType dialType) {
  return dialType == kDialNumber || dialType == kDialAreaCodeAndNumber ||
         dialType == kDialOneAreaCodeAndNumber;
}

}  // namespace

std::optional<AnswerFormat> answerFormatNamed(std::string_view value) {
  if (value == "text")
    return AnswerFormat::kText;
  if (value == "csv")
    return AnswerFormat::kCsv;
  if (value == "json")
    return AnswerFormat::kJson;
  return std::nullopt;
}

// answerFormatNamed() knows "json" in every build, so a caller can tell a format left out of this
// build from an unknown name.
bool answerFormatBuilt(AnswerFormat format) {
  return format != AnswerFormat::kJson || ZDX_HAVE_JSON;
}

AnswerWriter::AnswerWriter(const NodeTable& table, AnswerFormat format, ByteSink& out)
    : table_(table), format_(format), out_(out) {
  // texts_ is filled at the same indexes as table.records, so one node number serves for both.
  for (int node = 0; node < table.count; ++node) {
    const NodeRecord& record = table.records[static_cast<std::size_t>(node)];
    texts_[static_cast<std::size_t>(node)] = {nameAs(format, record.nodeName),
                                              std::to_string(record.dialType)};
  }
  // Written on construction, so the header comes before any row and is there even when no number
  // follows.
  if (format == AnswerFormat::kCsv)
    out_.write(kCsvHeader);
}

void AnswerWriter::write(const TelephoneNumber& number, const NodeSet& reached) {
  switch (format_) {
    case AnswerFormat::kText:
      writeText(number, reached);
      return;
    case AnswerFormat::kCsv:
      writeCsv(number, reached);
      return;
    case AnswerFormat::kJson:
      writeJson(number, reached);
      return;
  }
}

void AnswerWriter::writeText(const TelephoneNumber& number, const NodeSet& reached) {
  writeNumber(number);
  if (reached.empty()) {
    out_.write(": no node\n");
    return;
  }
  std::string_view separator = ": ";
  reached.forEach([&](int node) {
    const NodeRecord& record = table_.records[static_cast<std::size_t>(node)];
    out_.write(separator);
    out_.write(std::string_view(record.nodeName.data(), record.nodeName.size()));
    out_.write(" dial ");
    // A false return means that nothing was written, so the type's number can still follow " dial
    // ".
    if (!writeDial(number, record.dialType)) {
      out_.write("type ");
      out_.write(texts_[static_cast<std::size_t>(node)].dialType);
    }
    separator = "; ";
  });
  out_.write("\n");
}

void AnswerWriter::writeCsv(const TelephoneNumber& number, const NodeSet& reached) {
  // The three columns that every row begins with, including the comma before the node column.
  const auto start = [&] {
    writeNumber(number);
    out_.write(",");
    writeValue(number.areaCodeDigits());
    out_.write(",");
    writeValue(number.exchangeDigits());
    out_.write(",");
  };
  if (reached.empty()) {
    start();
    // With the comma from start() this leaves node, dial_type and dial empty, so the row still has
    // six fields: 212-555,212,555,,,
    out_.write(",,");
    out_.write(kCsvRowEnd);
    return;
  }
  reached.forEach([&](int node) {
    const NodeTexts& texts = texts_[static_cast<std::size_t>(node)];
    start();
    out_.write(texts.name);
    out_.write(",");
    out_.write(texts.dialType);
    out_.write(",");
    writeDial(number, table_.records[static_cast<std::size_t>(node)].dialType);
    out_.write(kCsvRowEnd);
  });
}

void AnswerWriter::writeJson(const TelephoneNumber& number, const NodeSet& reached) {
  out_.write("{\"number\":\"");
  writeNumber(number);
  out_.write("\",\"area_code\":");
  writeValue(number.areaCodeDigits());
  out_.write(",\"exchange\":");
  writeValue(number.exchangeDigits());
  out_.write(",\"nodes\":[");
  // The separator also opens the node's object; only later ones begin with a comma, and an empty
  // set leaves "nodes":[].
  std::string_view separator = "{\"name\":";
  reached.forEach([&](int node) {
    const NodeTexts& texts = texts_[static_cast<std::size_t>(node)];
    out_.write(separator);
    out_.write(texts.name);
    out_.write(",\"dial_type\":");
    out_.write(texts.dialType);
    const DialType dialType = table_.records[static_cast<std::size_t>(node)].dialType;
    // Asked before writeDial(), because the opening quote is already out by the time that could
    // return false.
    if (hasDialForm(dialType)) {
      out_.write(",\"dial\":\"");
      writeDial(number, dialType);
      out_.write("\"}");
    } else {
      out_.write(",\"dial\":null}");
    }
    separator = ",{\"name\":";
  });
  out_.write("]}\n");
}

void AnswerWriter::writeNumber(const TelephoneNumber& number) {
  out_.write(number.areaCodeDigits());
  out_.write("-");
  out_.write(number.exchangeDigits());
  if (number.hasLine) {
    out_.write("-");
    out_.write(number.lineDigits());
  }
}

// Drops leading zeros, which a JSON number may not have, but keeps the last digit: "012" gives 12
// and "000" gives 0.
void AnswerWriter::writeValue(std::string_view digits) {
  std::size_t first = 0;
  while (first + 1 < digits.size() && digits[first] == '0')
    ++first;
  out_.write(digits.substr(first));
}

bool AnswerWriter::writeDial(const TelephoneNumber& number, DialType dialType) {
  if (!hasDialForm(dialType))
    return false;
  // With a line number the digits run together, ready to dial: 1, 212, 555 and 1234 give
  // 12125551234. Without one the form is described instead, as in "1 + 212 + number".
  if (number.hasLine) {
    if (dialType == kDialOneAreaCodeAndNumber)
      out_.write("1");
    if (dialType != kDialNumber)
      out_.write(number.areaCodeDigits());
    out_.write(number.exchangeDigits());
    out_.write(number.lineDigits());
    return true;
  }
  // As the dialogue's dialling form.
  if (dialType == kDialOneAreaCodeAndNumber)
    out_.write("1 + ");
  if (dialType != kDialNumber) {
    out_.write(number.areaCodeDigits());
    out_.write(" + ");
  }
  out_.write("number");
  return true;
}

}  // namespace zdx
