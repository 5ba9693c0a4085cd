/*
 * Turns a telephone number and the set of nodes reaching it into one finished answer in text, CSV
 * or JSON. The constructor does the slow work once: for each node of the table it stores the name,
 * dial type and dialling texts as strings, and sizes one buffer for an answer that lists the whole
 * table. Each write() then starts a Line at the front of that buffer, lets the function for the
 * chosen format append pieces to it, and hands the bytes to the sink in a single call. Appending
 * checks no bounds, so it relies on the constructor's sizing.
 */
#include "zdxseek/answer_writer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "coverage/control_pictures.h"
#include "coverage/csv_field.h"
#include "coverage/dialling_form.h"
#if ZDX_HAVE_JSON
#include "coverage/json_name.h"
#endif

namespace zdx {

namespace {

constexpr std::string_view kCsvHeader =
    "number,area_code,exchange,node,dial_type,dial,extension\r\n";
constexpr std::string_view kCsvRowEnd = "\r\n";

// The name as it will stand in the answer, made once per node. Without the JSON library the kJson
// case leaves the switch and yields the text form, so callers ask answerFormatBuilt() first.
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
  return withControlPictures(std::string_view(name.data(), name.size()));
}

}  // namespace

// Matches exactly and with regard to letter case: "csv" is a format, while "CSV" and an empty
// value give nullopt.
std::optional<AnswerFormat> answerFormatNamed(std::string_view value) {
  if (value == "text")
    return AnswerFormat::kText;
  if (value == "csv")
    return AnswerFormat::kCsv;
  if (value == "json")
    return AnswerFormat::kJson;
  return std::nullopt;
}

bool answerFormatBuilt(AnswerFormat format) {
  // ZDX_HAVE_JSON is used as a value here as well as in #if, so the build must define it as 0 or 1
  // for this to compile.
  return format != AnswerFormat::kJson || ZDX_HAVE_JSON;
}

namespace {

// An answer put together in the writer's buffer: pieces of a size known when
// compiling are copied without a call. Made and used within one function, so
// that its place stays in a register.
class Line {
 public:
  explicit Line(char* buffer) : start_(buffer), next_(buffer) {}

  // Takes string literals: N counts the closing zero byte, so N - 1 bytes are copied and the zero
  // is dropped.
  template <std::size_t N>
  void put(const char (&text)[N]) {
    std::memcpy(next_, text, N - 1);
    next_ += N - 1;
  }
  void put(std::string_view text) {
    std::memcpy(next_, text.data(), text.size());
    next_ += text.size();
  }
  // Its bytes past its size are written over by what follows, or left past
  // the end of the answer.
  void put(const AnswerWriter::ShortText& text) {
    std::memcpy(next_, text.bytes.data(), text.bytes.size());
    next_ += text.size;
  }
  void put(const AnswerWriter::TextName& text) {
    std::memcpy(next_, text.bytes.data(), text.bytes.size());
    next_ += text.size;
  }
  void putThree(const char* digits) {
    std::memcpy(next_, digits, 3);
    next_ += 3;
  }
  void putFour(const char* digits) {
    std::memcpy(next_, digits, 4);
    next_ += 4;
  }

  // As written: 415-392 or 415-392-1234.
  void putNumber(const TelephoneNumber& number) {
    putThree(number.digits.data());
    put("-");
    putThree(number.digits.data() + 3);
    if (number.hasLine) {
      put("-");
      putFour(number.digits.data() + 6);
    }
  }
  void putExtension(const TelephoneNumber& number) {
    // Copies the full width of the field but advances only by the digits given, so an extension of
    // length 0 adds nothing to the answer.
    std::memcpy(next_, number.extension.data(), kMaxExtensionDigits);
    next_ += number.extensionLength;
  }
  // The decimal value of three digits, without leading zeros.
  void putValue(const char* digits) {
    // At most two zeros are skipped, so one digit is left even for 000: "415" gives 415, "045"
    // gives 45 and "000" gives 0. JSON needs this, as its numbers may not begin with a zero.
    const std::size_t zeros = digits[0] != '0' ? 0 : digits[1] != '0' ? 1 : 2;
    put(std::string_view(digits + zeros, 3 - zeros));
  }
  // The digits to dial, or the dialogue's dialling form without the last
  // four, of a node with a form.
  void putDial(const TelephoneNumber& number, const AnswerWriter::NodeTexts& texts) {
    // For dial type 11 in area 415 the prefix is 1415, so 415-392-1234 gives 1415, 392 and 1234,
    // that is 14153921234. Callers check hasDiallingForm() first.
    if (number.hasLine) {
      put(texts.dialPrefix);
      putThree(number.digits.data() + 3);
      putFour(number.digits.data() + 6);
    } else {
      put(texts.dialForm);
    }
  }

  std::string_view text() const { return {start_, static_cast<std::size_t>(next_ - start_)}; }

 private:
  char* start_;
  char* next_;
};

using NodeTexts = AnswerWriter::NodeTexts;
using Texts = std::array<NodeTexts, kMaxNodes>;

AnswerWriter::TextName textName(std::string_view text) {
  AnswerWriter::TextName copy;
  // Five name bytes at three bytes each make 15 at most, within the 16 available. The assert is
  // gone in a build with NDEBUG, so a longer name needs a larger kTextNameBytes.
  assert(text.size() <= copy.bytes.size());
  std::copy(text.begin(), text.end(), copy.bytes.begin());
  copy.size = text.size();
  return copy;
}

AnswerWriter::ShortText shortText(std::string_view text) {
  AnswerWriter::ShortText copy;
  assert(text.size() <= copy.bytes.size());
  std::copy(text.begin(), text.end(), copy.bytes.begin());
  copy.size = text.size();
  return copy;
}

}  // namespace

AnswerWriter::AnswerWriter(const NodeTable& table, AnswerFormat format, ByteSink& out)
    : table_(table), format_(format), out_(out) {
  // The number's part of an answer, and of a CSV row, is well under this.
  constexpr std::size_t kNumberBytes = 128;
  constexpr std::size_t kDialBytes = 32;
  // Putting a ShortText writes all its bytes whatever its size, so the room kept per node must
  // cover the whole array even when the text is short and comes last.
  static_assert(kDialBytes >= kShortTextBytes);
  std::size_t size = kNumberBytes;
  for (int node = 0; node < table.count; ++node) {
    const NodeRecord& record = table.records[static_cast<std::size_t>(node)];
    NodeTexts& texts = texts_[static_cast<std::size_t>(node)];
    const std::string areaCode = std::to_string(record.areaCode);
    const std::string name = nameAs(format, record.nodeName);
    // The order follows the members of NodeTexts. The texts for dialling are made for every dial
    // type, but the format functions use them only where hasDiallingForm() holds.
    texts = {name, format == AnswerFormat::kText ? textName(name) : TextName{},
             std::to_string(record.dialType), shortText(diallingForm(record.dialType, areaCode)),
             shortText(diallingPrefix(record.dialType, areaCode))};
    // The number's share is added again for each node because a CSV answer repeats the number,
    // area code and exchange in every row. A new field or longer fixed wording in any format has
    // to fit within these allowances.
    size += kNumberBytes + texts.name.size() + texts.dialType.size() + kDialBytes;
  }
  buffer_ = std::make_unique<char[]>(size);
  if (format == AnswerFormat::kCsv)
    out_.write(kCsvHeader);
}

namespace {

// Forced inline, like its two siblings, so that the Line passed by reference stays within write(),
// as the class asks.
[[gnu::always_inline]] inline void putText(Line& line, const NodeTable& table, const Texts& texts,
                                           const TelephoneNumber& number, const NodeSet& reached) {
  line.putNumber(number);
  if (number.extensionLength != 0) {
    line.put(" x");
    line.putExtension(number);
  }
  if (reached.empty()) {
    line.put(": no node\n");
    return;
  }
  bool first = true;
  reached.forEach([&](int node) {
    const NodeRecord& record = table.records[static_cast<std::size_t>(node)];
    if (first)
      line.put(": ");
    else
      line.put("; ");
    first = false;
    // The fixed-size copy of the name, which the constructor fills for the text format only; the
    // other formats must use name.
    line.put(texts[static_cast<std::size_t>(node)].textName);
    const NodeTexts& nodeTexts = texts[static_cast<std::size_t>(node)];
    if (hasDiallingForm(record.dialType)) {
      line.put(" dial ");
      line.putDial(number, nodeTexts);
    } else {
      line.put(" dial type ");
      line.put(nodeTexts.dialType);
    }
  });
  line.put("\n");
}

[[gnu::always_inline]] inline void putCsv(Line& line, const NodeTable& table, const Texts& texts,
                                          const TelephoneNumber& number, const NodeSet& reached) {
  // Begins a row with the fields that are the same for every node, up to the comma before the
  // node's name.
  const auto start = [&] {
    line.putNumber(number);
    line.put(",");
    line.putValue(number.digits.data());
    line.put(",");
    line.putValue(number.digits.data() + 3);
    line.put(",");
  };
  if (reached.empty()) {
    start();
    // After the comma that start() leaves, these three close the empty node, dial_type and dial
    // fields, so the row still has seven: 415-555 gives 415-555,415,555,,,, with the extension, if
    // there is one, at the end.
    line.put(",,,");
    line.putExtension(number);
    line.put(kCsvRowEnd);
    return;
  }
  reached.forEach([&](int node) {
    const NodeTexts& nodeTexts = texts[static_cast<std::size_t>(node)];
    const DialType dialType = table.records[static_cast<std::size_t>(node)].dialType;
    start();
    line.put(nodeTexts.name);
    line.put(",");
    line.put(nodeTexts.dialType);
    line.put(",");
    if (hasDiallingForm(dialType))
      line.putDial(number, nodeTexts);
    // Written whether or not there is a dial, so that the extension stays in the seventh column.
    line.put(",");
    line.putExtension(number);
    line.put(kCsvRowEnd);
  });
}

[[gnu::always_inline]] inline void putJson(Line& line, const NodeTable& table, const Texts& texts,
                                           const TelephoneNumber& number, const NodeSet& reached) {
  line.put("{\"number\":\"");
  line.putNumber(number);
  line.put("\",\"area_code\":");
  line.putValue(number.digits.data());
  line.put(",\"exchange\":");
  line.putValue(number.digits.data() + 3);
  if (number.extensionLength != 0) {
    line.put(",\"extension\":\"");
    line.putExtension(number);
    line.put("\"");
  }
  line.put(",\"nodes\":[");
  // Stays true when no node reaches the number, which leaves "nodes" an empty array.
  bool first = true;
  reached.forEach([&](int node) {
    const NodeTexts& nodeTexts = texts[static_cast<std::size_t>(node)];
    const DialType dialType = table.records[static_cast<std::size_t>(node)].dialType;
    if (!first)
      line.put(",");
    first = false;
    line.put("{\"name\":");
    // No quotes are added around the name here, so the stored text has to be a complete JSON
    // string already.
    line.put(nodeTexts.name);
    line.put(",\"dial_type\":");
    line.put(nodeTexts.dialType);
    if (hasDiallingForm(dialType)) {
      line.put(",\"dial\":\"");
      line.putDial(number, nodeTexts);
      line.put("\"}");
    } else {
      line.put(",\"dial\":null}");
    }
  });
  line.put("]}\n");
}

}  // namespace

// Every call reuses the buffer from its start, so the text passed to the sink is overwritten by
// the next answer. The nodes in reached must be positions in the table given to the constructor,
// since the texts and the buffer's size were made from it.
void AnswerWriter::write(const TelephoneNumber& number, const NodeSet& reached) {
  Line line(buffer_.get());
  switch (format_) {
    case AnswerFormat::kText:
      putText(line, table_, texts_, number, reached);
      break;
    case AnswerFormat::kCsv:
      putCsv(line, table_, texts_, number, reached);
      break;
    case AnswerFormat::kJson:
      putJson(line, table_, texts_, number, reached);
      break;
  }
  out_.write(line.text());
}

}  // namespace zdx
