#include "zdxlist/html_writer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "coverage/control_pictures.h"
#include "coverage/dialling_form.h"
#include "coverage/name_text.h"
#include "coverage/node_exchanges.h"
#include "coverage/reaching_nodes.h"
#include "zdxlist/html_page.h"

namespace zdx {

namespace {

constexpr int kExchanges = kLastExchange - kFirstExchange + 1;
constexpr int kRowLength = 100;
constexpr int kLabelSpan = 10;  // columns under one label

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The characters of valid UTF-8, one after another.
std::vector<char32_t> characters(std::string_view utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1F
                 : length == 3 ? lead & 0x0F
                               : lead & 0x07;
    for (std::size_t k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += length;
  }
  return out;
}

// HTML takes no control character but white space, and no noncharacter.
char32_t shown(char32_t c) {
  if (c < 0x20 || c == 0x7F)
    return controlPicture(c);
  const bool c1 = c >= 0x80 && c <= 0x9F;
  const bool nonCharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
  return c1 || nonCharacter ? 0xFFFD : c;
}

std::string_view nameOf(const NodeRecord& record) {
  return {record.nodeName.data(), record.nodeName.size()};
}

// Exchanges in rising order as runs, "200-203 392" for 200 to 203 and 392.
std::string runsOf(const std::vector<int>& exchanges) {
  std::string text;
  for (std::size_t i = 0; i < exchanges.size();) {
    std::size_t last = i;
    while (last + 1 < exchanges.size() && exchanges[last + 1] == exchanges[last] + 1)
      ++last;
    text += (text.empty() ? "" : " ") + std::to_string(exchanges[i]);
    if (last > i)
      text += "-" + std::to_string(exchanges[last]);
    i = last + 1;
  }
  return text;
}

// What the search answers for an area code, by zdxseek's rule (ReachingNodes): for each set of
// nodes that answers some exchange, "NODES:EXCHANGES", the nodes by their row
// in the node table, in table order, the exchanges as runs, the sets parted
// by ";" in the order of their first exchange. Empty where nothing answers,
// as everywhere outside 201 to 919.
std::string answersOf(const ReachingNodes& index, std::int16_t areaCode) {
  std::vector<std::pair<std::string, std::vector<int>>> answers;
  std::map<std::string, std::size_t> answerOf;
  for (int exchange = kFirstExchange; exchange <= kLastExchange; ++exchange) {
    const NodeSet reached = index.of(areaCode, static_cast<std::int16_t>(exchange));
    if (reached.empty())
      continue;
    std::string nodes;
    reached.forEach(
        [&nodes](int node) { nodes += (nodes.empty() ? "" : ",") + std::to_string(node); });
    const auto [at, added] = answerOf.try_emplace(nodes, answers.size());
    if (added)
      answers.push_back({nodes, {}});
    answers[at->second].second.push_back(exchange);
  }
  std::string text;
  for (const auto& [nodes, exchanges] : answers)
    text += (text.empty() ? "" : ";") + nodes + ":" + runsOf(exchanges);
  return text;
}

// The nodes that reach each exchange of one area code, in table order.
using Reach = std::array<std::vector<int>, kExchanges>;

std::map<std::int16_t, Reach> reachByAreaCode(const NodeTable& table) {
  std::map<std::int16_t, Reach> areas;
  for (int node = 0; node < table.count; ++node) {
    const NodeRecord& record = table.records[static_cast<std::size_t>(node)];
    Reach& reach = areas[record.areaCode];
    for (int i = 0; i < kExchanges; ++i) {
      if (hasExchange(record.exchangeBits, static_cast<std::int16_t>(kFirstExchange + i)))
        reach[static_cast<std::size_t>(i)].push_back(node);
    }
  }
  return areas;
}

int reached(const Reach& reach) {
  int count = 0;
  for (const std::vector<int>& nodes : reach)
    count += nodes.empty() ? 0 : 1;
  return count;
}

// The index at the top: a link to each grid, with how many nodes are of its
// area code and how many exchanges they reach.
void appendIndex(std::string& out, const std::map<std::int16_t, Reach>& areas,
                 const NodeTable& table) {
  out += "<nav aria-label=\"Area codes\"><ul class=x>\n";
  for (const auto& [areaCode, reach] : areas) {
    int nodes = 0;
    for (int node = 0; node < table.count; ++node)
      nodes += table.records[static_cast<std::size_t>(node)].areaCode == areaCode ? 1 : 0;
    const std::string area = std::to_string(areaCode);
    const int exchanges = reached(reach);
    out += "<li><a href=#a" + area + ">" + area + "</a> " + std::to_string(nodes) +
           (nodes == 1 ? " node, " : " nodes, ") + std::to_string(exchanges) +
           (exchanges == 1 ? " exchange\n" : " exchanges\n");
  }
  out += "</ul></nav>\n";
}

// Rows of 100 cells under a row of labels, the last two digits of the first
// of each ten columns, over ten columns: a label of text takes the browser
// longer to lay out than ten cells. A column group of each ten draws the line
// before them. A cell is titled with the numbers of the nodes that reach it
// (their rows in the node table, counted from 1), parted by blanks: no title
// for no node, class "b" for two or more. A title, not text, as cells of text
// take the browser about twice as long to lay out.
void appendGrid(std::string& out, std::int16_t areaCode, const Reach& reach,
                const std::string& answers) {
  const std::string area = std::to_string(areaCode);
  out += "<section id=a" + area;
  if (!answers.empty())
    out += " data-answers=\"" + answers + "\"";
  out += "><h2>Area code " + area + "</h2>\n";
  out += "<table class=g aria-label=\"Area code " + area + "\">\n<colgroup>";
  for (int column = 0; column < kRowLength; column += kLabelSpan)
    out += "<colgroup span=" + std::to_string(kLabelSpan) + ">";
  out += "\n<thead><tr><td>";
  for (int column = 0; column < kRowLength; column += kLabelSpan)
    out += "<th colspan=" + std::to_string(kLabelSpan) + (column < 10 ? ">0" : ">") +
           std::to_string(column);
  out += "\n<tbody>";
  for (int i = 0; i < kExchanges; ++i) {
    if (i % kRowLength == 0)
      out += "\n<tr><th>" + std::to_string(kFirstExchange + i);
    const std::vector<int>& nodes = reach[static_cast<std::size_t>(i)];
    if (nodes.empty()) {
      out += "<td>";
      continue;
    }
    std::string numbers;
    for (int node : nodes)
      numbers += (numbers.empty() ? "" : " ") + std::to_string(node + 1);
    out +=
        nodes.size() > 1 ? "<td class=b title=\"" + numbers + "\">" : "<td title=" + numbers + ">";
  }
  out += "\n</table>\n</section>\n";
}

// The remark as the page shows it; empty when it holds nothing but blanks.
std::string shownRemark(std::string_view remark) {
  const std::size_t first = remark.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  return htmlText(remark.substr(first, remark.find_last_not_of(" \t") + 1 - first));
}

void appendNodeTable(std::string& out, const NodeTable& table,
                     const std::vector<std::string>& names, const NodeRemarks& remarks) {
  out +=
      "<section id=t><h2>Nodes</h2>\n<table id=nodes>\n"
      "<thead><tr><th>No.<th>Node<th>Area code<th>Dialling<th>Exchanges\n<tbody>\n";
  for (int node = 0; node < table.count; ++node) {
    const NodeRecord& record = table.records[static_cast<std::size_t>(node)];
    const std::string form = diallingForm(record.dialType, std::to_string(record.areaCode));
    out += "<tr data-exchanges=\"" + runsOf(exchangesOf(record.exchangeBits)) + "\"";
    out += form.empty()
               ? " data-dial=\"type " + std::to_string(record.dialType) + "\""
               : " data-dial=\"" + form + "\" data-digits=\"" +
                     diallingPrefix(record.dialType, std::to_string(record.areaCode)) + "\"";
    out += "><td>" + std::to_string(node + 1) + "<td>" + names[static_cast<std::size_t>(node)];
    if (const std::string remark = shownRemark(remarkOf(remarks, node)); !remark.empty())
      out += " <small>" + remark + "</small>";
    out += "<td>" + std::to_string(record.areaCode);
    out += form.empty() ? "<td>none (dial type " + std::to_string(record.dialType) + ")"
                        : "<td>" + form;
    out += "<td>" + std::to_string(exchangesOf(record.exchangeBits).size()) + "\n";
  }
  out += "</table>\n</section>\n";
}

}  // namespace

std::string htmlText(std::string_view bytes) {
  std::string out;
  for (char32_t c : characters(nameText(bytes).utf8)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        appendUtf8(out, shown(c));
    }
  }
  return out;
}

std::string isoUtc(std::time_t time) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return {text.data(), length};
}

std::string htmlOfNodes(const NodeTable& table, const PageSource& source,
                        const NodeRemarks& remarks) {
  const int count = table.count > 0 ? table.count : 0;
  NodeTable nodes = table;
  nodes.count = static_cast<std::int16_t>(count);
  std::vector<std::string> names;
  for (int node = 0; node < count; ++node)
    names.push_back(htmlText(nameOf(nodes.records[static_cast<std::size_t>(node)])));
  const std::map<std::int16_t, Reach> areas = reachByAreaCode(nodes);
  int exchangesReached = 0;
  for (const auto& [areaCode, reach] : areas)
    exchangesReached += reached(reach);
  const std::string file = htmlText(source.name);

  std::string out =
      "<!DOCTYPE html>\n<html lang=en>\n<head>\n<meta charset=utf-8>\n"
      "<meta http-equiv=Content-Security-Policy content=\"default-src 'none'; "
      "style-src 'sha256-" +
      std::string(html_page::kStyleHash) + "'; script-src 'sha256-" +
      std::string(html_page::kScriptHash) +
      "'\">\n"
      "<meta name=viewport content=\"width=device-width, initial-scale=1\">\n";
  out += "<title>Coverage of " + file + "</title>\n<style>";
  out += html_page::kStyle;
  out += "</style>\n</head>\n<body>\n<main>\n<h1>Coverage of " + file + "</h1>\n<dl>\n";
  out += "<dt>Nodes<dd>" + std::to_string(count) + "\n";
  out += "<dt>Area codes<dd>" + std::to_string(areas.size()) + "\n";
  out += "<dt>Exchanges reached<dd>" + std::to_string(exchangesReached) + "\n";
  out += "<dt>Data file<dd>" + file + "\n";
  out += "<dt>Modified<dd>" + (source.modified ? isoUtc(*source.modified) : "unknown") + "\n";
  out += "</dl>\n";
  appendIndex(out, areas, nodes);
  out +=
      "<form id=q role=search hidden><label for=n>Number</label> "
      "<input id=n type=search autocomplete=off placeholder=\"415-392 or (415) 392-1234\"> "
      "<button>Answer</button></form>\n<div id=r aria-live=polite></div>\n"
      "<ul class=k aria-label=Legend><li><i>&#160;</i>no node<li><i class=a>&#160;</i>one node"
      "<li><i class=b>&#160;</i>two or more nodes<li hidden><i class=m>&#160;</i>the chosen node's "
      "exchanges<li hidden><i class=f>&#160;</i>the answered exchange</ul>\n<div class=w>\n";
  appendNodeTable(out, nodes, names, remarks);
  out += "<div>\n";
  const ReachingNodes index(nodes);
  for (const auto& [areaCode, reach] : areas)
    appendGrid(out, areaCode, reach, answersOf(index, areaCode));
  out += "</div>\n</div>\n</main>\n";
  out += "<script>";
  out += html_page::kScript;
  out += "</script>\n</body>\n</html>\n";
  return out;
}

}  // namespace zdx
