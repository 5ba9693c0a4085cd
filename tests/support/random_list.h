// Random exchange lists as people write them, and the mistakes they make:
// counts that miss their fields, odd separators and ranges, letters among
// digits, words and empty fields among the numbers, tabs, long lines and
// fields, every line end, Ctrl-Z, header look-alikes, area codes and
// exchanges out of range, duplicates, fractions and '&' forms, numbers left
// after a count is used up, lists ending inside a node, more than 76 nodes.
// Seeded, so a seed names its list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace zdx::testing {

namespace random_list_detail {

enum class Role { kDialType, kCount, kAreaCode, kExchange, kOther };

struct Token {
  std::string text;
  Role role = Role::kOther;
  bool lineAfter = false;  // a line end follows, else the node's separator
};

struct NodeDraft {
  std::string header;              // the whole header line
  std::vector<Token> tokens;       // the node's fields as written
  std::vector<std::string> after;  // lines after its fields
  bool joinNext = false;           // the next header on the line of its last field
  bool empty = false;              // count 0, an area code and 15 zeros
};

class Writer {
 public:
  explicit Writer(std::mt19937& rng) : rng_(rng) {}

  std::string list() {
    const int lineEnds = uniform(0, 7);
    lineEnd_ = lineEnds < 3 ? "\r\n" : (lineEnds < 5 ? "\n" : (lineEnds < 6 ? "\r" : ""));
    std::vector<std::string> before;
    if (chance(4))
      before.push_back(remark());
    if (chance(12))
      before.push_back("");
    const int size = uniform(0, 39);
    const int nodes = size < 30 ? uniform(1, 3) : (size < 39 ? uniform(4, 12) : uniform(70, 80));
    std::vector<NodeDraft> drafts;
    for (int i = 0; i < nodes; ++i)
      drafts.push_back(node(i));
    // Mistakes: none in about half of the lists.
    if (chance(2)) {
      for (int k = uniform(1, 3); k > 0; --k)
        mistake(drafts[static_cast<std::size_t>(uniform(0, nodes - 1))], before, drafts);
    }
    std::string text;
    for (const std::string& line : before)
      text += line + end();
    for (NodeDraft& draft : drafts) {
      if (draft.joinNext)
        draft.after.clear();
    }
    for (std::size_t i = 0; i < drafts.size(); ++i) {
      if (i > 0 && drafts[i - 1].joinNext) {
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
          text.pop_back();
        text += ' ';
      }
      text += render(drafts[i]);
    }
    if (chance(20))
      text.pop_back();  // no line end after the last line, or only the CR of a CR LF
    if (chance(10))
      text += '\x1A';
    if (chance(30)) {
      // A Ctrl-Z inside the list.
      auto at = static_cast<std::size_t>(uniform(0, static_cast<int>(text.size())));
      text.insert(at, "\x1A");
    }
    return text;
  }

 private:
  int uniform(int low, int high) {
    return high <= low ? low : std::uniform_int_distribution<int>(low, high)(rng_);
  }
  bool chance(int oneIn) { return uniform(1, oneIn) == 1; }
  template <typename T>
  const T& pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(uniform(0, static_cast<int>(from.size()) - 1))];
  }

  std::string end() {
    if (!lineEnd_.empty())
      return lineEnd_;
    return pick(std::vector<std::string>{"\r\n", "\n", "\r"});
  }

  std::string remark() {
    static const std::vector<std::string> remarks = {"Exchange list, revised",
                                                     "north side",
                                                     "(c) the network group",
                                                     "NJ and NY",
                                                     "dial 1 first",
                                                     "see below",
                                                     "Updated 1987 by R. Smith",
                                                     "; comment",
                                                     "Remarks: none",
                                                     "-- end of section --",
                                                     "Area codes: NJ",
                                                     "Call 555-1234 for help",
                                                     ", , ,",
                                                     "\t"};
    return pick(remarks);
  }

  std::string name(int i) {
    std::string n;
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int k = 0; k < 5; ++k)
      n += letters[static_cast<std::size_t>(uniform(0, 25))];
    if (chance(8))
      n = "N" + std::to_string(1000 + i);
    if (chance(20))
      n[static_cast<std::size_t>(uniform(2, 4))] = ' ';
    if (chance(30))
      n[1] = static_cast<char>(n[1] + 'a' - 'A');
    if (chance(40))
      n[static_cast<std::size_t>(uniform(0, 4))] =
          pick(std::vector<char>{',', '\t', '*', '\xE9', '\xFF', '\0'});
    return n;
  }

  NodeDraft node(int i) {
    NodeDraft d;
    d.header = "*" + name(i);
    if (chance(3))
      d.header += pick(std::vector<std::string>{"  ", " ", "\t"}) + remark();
    const int dialType = pick(std::vector<int>{7, 7, 10, 11});
    const int areaCode =
        chance(4) ? pick(std::vector<int>{201, 212, 303, 415, 919}) : uniform(201, 919);
    // The exchanges, as the writer lists them: a few, a run, or many.
    std::vector<int> exchanges;
    const int shape = uniform(0, 19);
    if (shape < 12) {
      for (int k = uniform(1, 20); k > 0; --k)
        exchanges.push_back(uniform(200, 999));
    } else if (shape < 16) {
      const int first = uniform(200, 960);
      for (int e = first, n = uniform(2, 40); n > 0 && e <= 999; ++e, --n)
        exchanges.push_back(e);
    } else if (shape < 19) {
      for (int k = uniform(20, 120); k > 0; --k)
        exchanges.push_back(uniform(200, 999));
    } else {
      for (int e = 200; e <= 999; ++e) {
        if (chance(2))
          exchanges.push_back(e);
      }
    }
    std::sort(exchanges.begin(), exchanges.end());
    exchanges.erase(std::unique(exchanges.begin(), exchanges.end()), exchanges.end());
    if (chance(4))
      std::shuffle(exchanges.begin(), exchanges.end(), rng_);
    // A node without exchanges, as zdxlist writes one: count 0, an area code
    // and 15 zeros.
    d.empty = chance(25);
    if (d.empty)
      exchanges.assign(15, 0);
    const auto count = d.empty ? 0 : static_cast<int>(exchanges.size());
    d.tokens.push_back({std::to_string(dialType), Role::kDialType});
    d.tokens.push_back({std::to_string(count), Role::kCount});
    const int layout = uniform(0, 3);
    if (layout == 0 || layout == 1)
      d.tokens.back().lineAfter = true;
    const auto written = static_cast<int>(exchanges.size());
    for (int at = 0; at < written; at += 15) {
      d.tokens.push_back({std::to_string(areaCode), Role::kAreaCode});
      if (layout == 0)
        d.tokens.back().lineAfter = true;
      for (int k = at; k < std::min(written, at + 15); ++k)
        d.tokens.push_back(
            {std::to_string(exchanges[static_cast<std::size_t>(k)]), Role::kExchange});
      if (layout != 3)
        d.tokens.back().lineAfter = true;
    }
    if (layout == 3)
      d.tokens.back().lineAfter = true;
    separator_ = pick(std::vector<std::string>{",", ", ", " ", "  ", " , "});
    d.after.clear();
    if (chance(5))
      d.after.push_back(remark());
    if (chance(6))
      d.after.push_back("");
    if (chance(40))
      d.after.push_back(std::string(static_cast<std::size_t>(uniform(250, 600)), '-'));
    separators_.push_back(separator_);
    return d;
  }

  std::string render(const NodeDraft& d) {
    const std::string sep = separators_[rendered_++ % separators_.size()];
    std::string text = d.header + end();
    for (std::size_t i = 0; i < d.tokens.size(); ++i) {
      const Token& t = d.tokens[i];
      text += t.text;
      if (t.lineAfter || i + 1 == d.tokens.size())
        text += end();
      else if (d.tokens[i + 1].text.empty() || t.text.empty())
        text += ',';
      else
        text += sep;
    }
    for (const std::string& line : d.after)
      text += line + end();
    return text;
  }

  std::vector<std::size_t> withRole(const NodeDraft& d, Role role) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < d.tokens.size(); ++i) {
      if (d.tokens[i].role == role)
        at.push_back(i);
    }
    return at;
  }

  std::size_t anyOf(const NodeDraft& d, Role role) { return pick(withRole(d, role)); }

  Token& countOf(NodeDraft& d) { return d.tokens[withRole(d, Role::kCount).front()]; }

  void addToCount(NodeDraft& d, int by) {
    Token& count = countOf(d);
    count.text = std::to_string(valueOf(count.text) + by);
  }

  void mistake(NodeDraft& d, std::vector<std::string>& before, std::vector<NodeDraft>& all) {
    // A node already cut short takes no more mistakes.
    for (Role role : {Role::kDialType, Role::kCount, Role::kAreaCode, Role::kExchange}) {
      if (withRole(d, role).empty())
        return;
    }
    const int kind = uniform(0, 24);
    const std::size_t last = d.tokens.size() - 1;
    switch (kind) {
      case 0: {  // a count that misses its fields
        const int by = pick(std::vector<int>{-3, -2, -1, -1, 1, 1, 2, 3, 15, 16});
        addToCount(d, by);
        break;
      }
      case 1:  // a count of 0, or negative
        countOf(d).text = pick(std::vector<std::string>{"0", "-1", "-15", "-16", "-32768"});
        break;
      case 2: {  // two exchanges joined by an odd separator
        const std::size_t at = anyOf(d, Role::kExchange);
        if (at == last || d.tokens[at + 1].role != Role::kExchange)
          break;
        d.tokens[at].text +=
            pick(std::vector<std::string>{";", "/", ":", "-", "+", "."}) + d.tokens[at + 1].text;
        d.tokens.erase(d.tokens.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        break;
      }
      case 3: {  // a run of exchanges written as a range
        const std::size_t at = anyOf(d, Role::kExchange);
        std::size_t to = at;
        while (to + 1 < d.tokens.size() && d.tokens[to + 1].role == Role::kExchange &&
               valueOf(d.tokens[to + 1].text) == valueOf(d.tokens[to].text) + 1)
          ++to;
        if (to < at + 2)
          break;
        d.tokens[at].text += "-" + d.tokens[to].text;
        d.tokens[at].lineAfter = d.tokens[to].lineAfter;
        d.tokens.erase(d.tokens.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                       d.tokens.begin() + static_cast<std::ptrdiff_t>(to) + 1);
        break;
      }
      case 4: {  // letters glued to a number, or in place of its digits
        const std::size_t at = chance(3) ? anyOf(d, Role::kAreaCode) : anyOf(d, Role::kExchange);
        std::string& t = d.tokens[at].text;
        switch (uniform(0, 5)) {
          case 0:
            t += pick(std::vector<std::string>{"abc", "a", "x", "?", ")", "#2"});
            break;
          case 1: {
            const auto digit = t.find_first_of("50");
            if (digit != std::string::npos && digit > 0)
              t[digit] = t[digit] == '5' ? 'S' : 'O';
            else
              t[1] = 'l';
            break;
          }
          case 2:
            t = pick(std::vector<std::string>{"E", ".", "#", "("}) + t;
            break;
          case 3:
            t[2] = 'O';
            break;
          default:
            t += "e";
            break;
        }
        break;
      }
      case 5: {  // a word between two fields
        const std::size_t at = static_cast<std::size_t>(uniform(1, static_cast<int>(last)));
        d.tokens.insert(d.tokens.begin() + static_cast<std::ptrdiff_t>(at),
                        {pick(std::vector<std::string>{"and", "to", "x", "(new)", "NJ", "-"})});
        break;
      }
      case 6:  // a remark after the numbers of a line
        d.tokens[anyOf(d, chance(2) ? Role::kExchange : Role::kCount)].text +=
            pick(std::vector<std::string>{" north", "  ; old", " (closed)", " - see below"});
        break;
      case 7: {  // an empty field, a leading or a trailing comma
        const std::size_t at = static_cast<std::size_t>(uniform(1, static_cast<int>(last)));
        if (chance(3)) {
          d.tokens[at - 1].lineAfter = true;
          d.tokens[at].text = "," + d.tokens[at].text;
        } else if (chance(2)) {
          d.tokens[at].text += ",";
          d.tokens[at].lineAfter = true;
        } else {
          d.tokens.insert(d.tokens.begin() + static_cast<std::ptrdiff_t>(at), Token{});
        }
        break;
      }
      case 8: {  // tabs: between fields, at the start of a line, inside a number
        const std::size_t at = static_cast<std::size_t>(uniform(1, static_cast<int>(last)));
        if (chance(3)) {
          d.tokens[at - 1].lineAfter = true;
          d.tokens[at].text = "\t" + d.tokens[at].text;
        } else if (chance(2)) {
          d.tokens[at - 1].text += "\t" + d.tokens[at].text;
          d.tokens[at - 1].lineAfter = d.tokens[at].lineAfter;
          d.tokens.erase(d.tokens.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
          d.tokens[at].text.insert(1, "\t");
        }
        break;
      }
      case 9:  // a long field: leading zeros, or a long word
        if (chance(2)) {
          d.tokens[anyOf(d, Role::kExchange)].text.insert(
              0, std::string(static_cast<std::size_t>(chance(4) ? 70'000 : uniform(50, 300)), '0'));
        } else {
          d.tokens[anyOf(d, Role::kExchange)].text +=
              std::string(static_cast<std::size_t>(chance(4) ? 70'000 : uniform(50, 300)), 'x');
        }
        break;
      case 10: {  // a header's look-alike among the fields or between nodes
        const std::string alike = pick(std::vector<std::string>{
            " *" + name(0), "\t*" + name(0), "*AB", "*" + name(0).substr(0, 3), "*"});
        if (chance(2)) {
          d.after.push_back(alike);
        } else {
          const std::size_t at = static_cast<std::size_t>(uniform(0, static_cast<int>(last)));
          d.tokens[at].lineAfter = true;
          d.tokens.insert(d.tokens.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                          {alike, Role::kOther, true});
        }
        break;
      }
      case 11:  // a header that follows the last field on its line
        if (chance(2)) {
          d.tokens[last].text += " *" + name(0);
        } else
          d.joinNext = true;
        break;
      case 12:  // an area code outside 201 to 919, or too large a number
        d.tokens[anyOf(d, Role::kAreaCode)].text = pick(std::vector<std::string>{
            "0", "100", "200", "920", "999", "1000", "-303", "40000", "99999"});
        break;
      case 13: {  // an exchange twice
        const std::size_t at = anyOf(d, Role::kExchange);
        d.tokens.insert(d.tokens.begin() + static_cast<std::ptrdiff_t>(at) + 1, d.tokens[at]);
        if (chance(2))
          addToCount(d, 1);
        break;
      }
      case 14: {  // an exchange out of range
        const std::size_t at = anyOf(d, Role::kExchange);
        d.tokens[at].text =
            pick(std::vector<std::string>{"199", "1000", "0", "1200", "-5", "2930", "40000"});
        break;
      }
      case 15:  // a fraction, an exponent or an '&' form
        d.tokens[anyOf(d, chance(4) ? Role::kDialType : Role::kExchange)].text +=
            pick(std::vector<std::string>{".5", ".4", ".0", ".", ".6", "E0", "#", "!"});
        if (chance(3)) {
          Token& t = d.tokens[anyOf(d, Role::kExchange)];
          const int value = std::max(valueOf(t.text), 0);
          const std::string form = pick(std::vector<std::string>{"&H", "&h", "&O", "&o", "&"});
          const bool hexadecimal = form == "&H" || form == "&h";
          t.text = form + (hexadecimal ? hex(value) : octal(value));
        }
        break;
      case 16: {  // numbers after the count is used up, with words after them
        const std::string more = std::to_string(uniform(200, 999)) +
                                 (chance(2) ? "" : " " + std::to_string(uniform(200, 999)));
        const std::string words = chance(2) ? "" : " " + remark();
        if (chance(2))
          d.tokens[last].text += " " + more + words;
        else
          d.after.insert(d.after.begin(), more + words);
        break;
      }
      case 17:  // a line of numbers between nodes, long or short
        if (chance(4)) {
          std::string line = "220";
          while (line.size() < 300)
            line += " " + std::to_string(uniform(200, 999));
          d.after.push_back(line);
        } else {
          d.after.push_back(std::to_string(uniform(200, 999)) + " " +
                            std::to_string(uniform(200, 999)));
        }
        break;
      case 18:  // a line of numbers before the first node
        before.push_back(std::to_string(uniform(200, 999)) + " " + std::to_string(uniform(0, 99)));
        break;
      case 19: {  // another area code in a later group
        const std::vector<std::size_t> codes = withRole(d, Role::kAreaCode);
        d.tokens[codes.size() > 1 ? codes.back() : codes.front()].text =
            std::to_string(uniform(201, 919));
        break;
      }
      case 20:  // a dial type without a dialling form
        d.tokens[0].text = pick(std::vector<std::string>{"8", "1", "0", "-7", "70"});
        break;
      case 21:  // a node without fields, or a list ending inside one
        if (chance(2)) {
          d.tokens.resize(static_cast<std::size_t>(uniform(0, 2)));
        } else {
          NodeDraft& end = all.back();
          end.tokens.resize(
              static_cast<std::size_t>(uniform(1, static_cast<int>(end.tokens.size()) - 1)));
          end.after.clear();
        }
        break;
      case 22:  // a blank line where a field is due
        d.tokens[static_cast<std::size_t>(uniform(0, static_cast<int>(last)))].text +=
            end() + (chance(2) ? "" : "   ");
        break;
      case 23:  // the fields on the header line
        d.header += " " + d.tokens[0].text + " " + d.tokens[1].text;
        d.tokens.erase(d.tokens.begin(), d.tokens.begin() + 2);
        break;
      default:  // a count one too high, so that the next header is read as a field
        addToCount(d, 1);
        break;
    }
  }

  // The digits a token starts with, after a sign; -1 for none.
  static int valueOf(const std::string& text) {
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
      return -1;
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100'000; ++i)
      value = value * 10 + (text[i] - '0');
    return text[0] == '-' ? -value : value;
  }

  static std::string hex(int value) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (; value > 0; value /= 16)
      out.insert(out.begin(), kDigits[value % 16]);
    return out.empty() ? "0" : out;
  }
  static std::string octal(int value) {
    std::string out;
    for (; value > 0; value /= 8)
      out.insert(out.begin(), static_cast<char>('0' + value % 8));
    return out.empty() ? "0" : out;
  }

  std::mt19937& rng_;
  std::string lineEnd_;
  std::string separator_;
  std::vector<std::string> separators_;
  std::size_t rendered_ = 0;
};

}  // namespace random_list_detail

// A list of 1 to 80 nodes, about half of them with one to three mistakes.
inline std::string randomList(std::mt19937& rng) {
  return random_list_detail::Writer(rng).list();
}

}  // namespace zdx::testing
