// The table of telephone number forms, tests/number_forms.tsv: each input
// with the number it reads as or the reason it is refused.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/source_file.h"

namespace zdx::testing {

// Turns the rows of a tab-separated table into test cases. numberForms() splits each row into
// cells, has unescaped() turn the first cell into the input's bytes, and takes two cells as a
// refusal, five as a number read. writtenNumber() joins the parts of such a number again, to
// compare with a program's output.
struct NumberForm {
  std::string input;  // its bytes
  bool read = false;
  std::string areaCode, exchange, line, extension;  // when read
  std::string reason;                               // when not
};

// The UTF-8 of code point c.
inline std::string utf8Of(std::uint32_t c) {
  // The lead byte carries the high bits, each byte after it six more: U+00E9 gives C3 A9.
  std::string bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  return bytes;
}

// \uXXXX, \U00XXXXXX, \xNN, \t, \r and \\ as the table writes them.
inline std::string unescaped(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and stays as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    const char kind = text[++i];
    const std::size_t digits = kind == 'u' ? 4 : kind == 'U' ? 8 : kind == 'x' ? 2 : 0;
    if (digits != 0) {
      const auto code =
          static_cast<std::uint32_t>(std::stoul(text.substr(i + 1, digits), nullptr, 16));
      bytes += kind == 'x' ? std::string(1, static_cast<char>(code)) : utf8Of(code);
      // Stops on the last digit; the loop's own step moves past it.
      i += digits;
    } else {
      bytes += kind == 't' ? '\t' : kind == 'r' ? '\r' : kind == 'n' ? '\n' : kind;
    }
  }
  return bytes;
}

inline std::vector<NumberForm> numberForms() {
  std::vector<NumberForm> forms;
  std::istringstream table(sourceFile("tests/number_forms.tsv"));
  for (std::string row; std::getline(table, row);) {
    // An input that itself begins with '#' has to be written with \x23.
    if (row.starts_with("#"))
      continue;
    std::vector<std::string> fields;
    std::istringstream cells(row);
    for (std::string field; std::getline(cells, field, '\t');)
      fields.push_back(field);
    // getline yields no empty field after a final tab, so a number without an extension would come
    // out one cell short.
    if (!row.empty() && row.back() == '\t')
      fields.emplace_back();
    NumberForm form;
    form.input = unescaped(fields.at(0));
    if (fields.size() == 2) {
      form.reason = fields[1];
    } else {
      // The check does not stop the test, so the resize keeps the indexing below in range.
      EXPECT_EQ(fields.size(), 5u) << row;
      fields.resize(5);
      form.read = true;
      form.areaCode = fields[1];
      form.exchange = fields[2];
      form.line = fields[3];
      form.extension = fields[4];
    }
    forms.push_back(form);
  }
  return forms;
}

// As zdxseek writes the number in text: 415-392-1234 x123.
inline std::string writtenNumber(const NumberForm& form) {
  // An empty line or extension drops out with its separator, as in 415-392.
  return form.areaCode + "-" + form.exchange + (form.line.empty() ? "" : "-" + form.line) +
         (form.extension.empty() ? "" : " x" + form.extension);
}

}  // namespace zdx::testing
