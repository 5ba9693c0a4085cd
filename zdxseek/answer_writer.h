// The answer to a telephone number, in the format a script asked for:
//
// text, lines ending LF, an extension after the number:
//   415-392-1234: CASFR dial 14153921234; CAOAK dial 4153921234
//   415-392-1234 x123: CASFR dial 14153921234; CAOAK dial 4153921234
//   415-392: CASFR dial 1 + 415 + number; CAOAK dial 415 + number
//   415-555: no node
// csv (RFC 4180, rows ending CR LF as zdxlist's), one row per node that
// reaches the number, or one with the node's fields empty; the extension
// last, empty when none is given:
//   number,area_code,exchange,node,dial_type,dial,extension
//   415-392-1234,415,392,CASFR,11,14153921234,123
//   415-555,415,555,,,,
// json (JSON Lines), one object per number, "extension" only when one is
// given (after "exchange"):
//   {"number":"415-392","area_code":415,"exchange":392,"nodes":[{"name":"CASFR","dial_type":11,"dial":"1
//   + 415 + number"}]}
//
// With the line's four digits, the dial is the digits to dial; without them,
// the dialling form as the dialogue writes it; never the extension. A dial
// type other than 7, 10 or 11 has no dial: "NAME dial type N" in text, an empty field in CSV,
// null in JSON. Names are written in text as their five bytes, control bytes
// as their pictures (coverage/control_pictures.h), so that one number is one
// line; as coverage/csv_field.h and coverage/json_name.h say in CSV and JSON.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "coverage/exchange_index.h"
#include "coverage/node_table.h"
#include "coverage/telephone_number.h"
#include "system/console.h"

namespace zdx {

enum class AnswerFormat { kText, kCsv, kJson };

// The format --format=VALUE names, or nullopt.
std::optional<AnswerFormat> answerFormatNamed(std::string_view value);

// Whether this build writes the format: JSON needs the JSON library.
bool answerFormatBuilt(AnswerFormat format);

class AnswerWriter {
 public:
  // table must outlive the writer. Writes the CSV header row at once.
  AnswerWriter(const NodeTable& table, AnswerFormat format, ByteSink& out);

  // The answer to number: the nodes that reach it, in table order, all of
  // them of its area code.
  void write(const TelephoneNumber& number, const NodeSet& reached);

  // A text of at most kShortTextBytes, copied whole and cut at its size: a
  // copy of a size known when compiling.
  static constexpr std::size_t kShortTextBytes = 24;
  struct ShortText {
    std::array<char, kShortTextBytes> bytes{};
    std::size_t size = 0;
  };

  // A name in text: five bytes, each control byte's picture three, copied
  // whole as ShortText is.
  static constexpr std::size_t kTextNameBytes = 16;
  struct TextName {
    std::array<char, kTextNameBytes> bytes{};
    std::size_t size = 0;
  };

  // Made once per node, the dials for the node's own area code
  // (coverage/dialling_form.h).
  struct NodeTexts {
    std::string name;      // as the format writes it
    TextName textName;     // the same in text (and only there)
    std::string dialType;  // decimal
    ShortText dialForm;    // in words, for a number without its last four
    ShortText dialPrefix;  // the digits dialled before a number's seven
  };

 private:
  const NodeTable& table_;
  AnswerFormat format_;
  ByteSink& out_;
  std::array<NodeTexts, kMaxNodes> texts_;
  // Big enough for the longest answer: every node of the table in one.
  std::unique_ptr<char[]> buffer_;
};

}  // namespace zdx
