// Random exchange lists with the mistakes zdxlint --fix repairs safely: a
// plain list (one that reads plainly, obvious_reading.h), and the same list
// with counts that miss their fields, groups of more than 15 exchanges,
// numbers in other forms, exchanges written twice, empty fields and headers
// with blanks before them or in mid-line. Seeded, so a seed names its lists.
#pragma once

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "coverage/node_table.h"

namespace zdx::testing {

struct FixableList {
  std::string plain;    // what the person meant
  std::string written;  // with the mistakes
  int mistakes = 0;
};

namespace fixable_detail {

struct Field {
  std::string text;
  bool lineAfter = false;
};

class Writer {
 public:
  explicit Writer(std::mt19937& rng) : rng_(rng) {}

  FixableList list() {
    lineEnd_ = pick<std::string>({"\r\n", "\r\n", "\n", "\r"});
    FixableList result;
    if (chance(3)) {
      result.plain += "Exchange list, revised" + lineEnd_;
      result.written += "Exchange list, revised" + lineEnd_;
    }
    const int nodes = uniform(1, 8);
    for (int i = 0; i < nodes; ++i)
      node(result, i);
    return result;
  }

 private:
  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool chance(int oneIn) { return uniform(1, oneIn) == 1; }
  template <typename T>
  T pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(uniform(0, static_cast<int>(from.size()) - 1))];
  }

  std::string name() {
    std::string n;
    for (int k = 0; k < 5; ++k)
      n += static_cast<char>('A' + uniform(0, 25));
    return n;
  }

  std::string joined(const std::vector<Field>& fields, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      text += fields[i].text;
      text += fields[i].lineAfter || i + 1 == fields.size() ? lineEnd_ : separator;
    }
    return text;
  }

  void node(FixableList& result, int index) {
    const std::string header = "*" + name() + (chance(2) ? "  north side" : "");
    const int areaCode = uniform(kFirstAreaCode, kLastAreaCode);
    std::vector<int> exchanges;
    for (int k = uniform(1, 40); k > 0 || exchanges.empty(); --k) {
      const int e = uniform(kFirstExchange, kLastExchange);
      if (e != areaCode && std::find(exchanges.begin(), exchanges.end(), e) == exchanges.end())
        exchanges.push_back(e);
    }
    const std::string separator = pick<std::string>({",", ", ", " "});
    const auto count = static_cast<int>(exchanges.size());
    // The plain node: the dial type and count on a line, each group on one.
    std::vector<Field> plain = {{pick<std::string>({"7", "10", "11"})},
                                {std::to_string(count), true}};
    std::vector<std::size_t> codes;  // where each group's area code stands
    for (int at = 0; at < count; at += 15) {
      codes.push_back(plain.size());
      plain.push_back({std::to_string(areaCode)});
      for (int k = at; k < std::min(count, at + 15); ++k)
        plain.push_back({std::to_string(exchanges[static_cast<std::size_t>(k)])});
      plain.back().lineAfter = true;
    }
    const std::string remark = chance(3) ? "see the note below" + lineEnd_ : "";
    result.plain += header + lineEnd_ + joined(plain, separator) + remark;

    std::vector<Field> written = plain;
    std::string writtenHeader = header;
    bool headerInLine = false;
    for (int k = chance(3) ? 0 : uniform(1, 3); k > 0; --k) {
      ++result.mistakes;
      switch (uniform(0, 6)) {
        case 0:  // a count that misses its fields
          written[1].text = std::to_string(count + pick<int>({-3, -1, 1, 2, 15}));
          break;
        case 1:  // two groups as one: the second area code left out
          if (codes.size() > 1) {
            const std::size_t at = codes[1] + (written.size() - plain.size());
            if (at < written.size() && written[at].text == std::to_string(areaCode)) {
              written[at - 1].lineAfter = written[at].lineAfter;
              written.erase(written.begin() + static_cast<std::ptrdiff_t>(at));
            }
          }
          break;
        case 2: {  // a number in another form
          Field& field =
              written[static_cast<std::size_t>(uniform(0, static_cast<int>(written.size()) - 1))];
          if (field.text.find_first_not_of("0123456789") != std::string::npos)
            break;
          const int value = std::stoi(field.text);
          const int form = uniform(0, 3);
          char hex[16];
          std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(value));
          field.text = form == 0   ? field.text + "!"
                       : form == 1 ? field.text + "."
                       : form == 2 ? field.text + "E0"
                                   : "&H" + std::string(hex);
          break;
        }
        case 3: {  // an exchange twice: a copy after it
          const std::size_t at = written.size() - 1;
          Field copy = written[at];
          written[at].lineAfter = false;
          written.insert(written.begin() + static_cast<std::ptrdiff_t>(at) + 1, copy);
          break;
        }
        case 4: {  // an empty field among the exchanges
          const std::size_t at =
              static_cast<std::size_t>(uniform(3, static_cast<int>(written.size()) - 1));
          if (!written[at - 1].lineAfter)
            written[at].text = "," + written[at].text;
          break;
        }
        case 5:  // blanks before the header's mark
          writtenHeader = pick<std::string>({" ", "  ", "\t"}) + header;
          break;
        default:  // the header on the line of the node before's last field
          headerInLine = index > 0 && remarkAfter_.empty();
          break;
      }
    }
    if (headerInLine) {
      std::string& text = result.written;
      text.resize(text.size() - lineEnd_.size());
      text += " ";
    }
    result.written += writtenHeader + lineEnd_ + joined(written, separator) + remark;
    remarkAfter_ = remark;
  }

  std::mt19937& rng_;
  std::string lineEnd_;
  std::string remarkAfter_;  // of the node written last
};

}  // namespace fixable_detail

inline FixableList randomFixableList(std::mt19937& rng) {
  return fixable_detail::Writer(rng).list();
}

}  // namespace zdx::testing
