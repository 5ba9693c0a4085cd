#include "zdxlist/html_writer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/node_fixtures.h"

namespace zdx {
namespace {

using testing::makeNode;
using testing::tableOf;

const PageSource kSource{"ZDXEXCH.DAT", 1766304673};  // 2025-12-21T08:11:13Z

// Where the section of the grid of one area code starts.
std::size_t sectionOf(const std::string& page, const std::string& areaCode) {
  static const std::regex kSection("<section id=a(-?[0-9]+)[ >]");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), kSection);
       it != std::sregex_iterator(); ++it) {
    if ((*it)[1] == areaCode)
      return static_cast<std::size_t>(it->position());
  }
  ADD_FAILURE() << "no section of " << areaCode;
  return std::string::npos;
}

// The section of the grid of one area code, from its start to the next section.
std::string gridOf(const std::string& page, const std::string& areaCode) {
  const std::size_t start = sectionOf(page, areaCode);
  return page.substr(start, page.find("</section>", start) - start);
}

struct Cell {
  std::string kind;   // "" or "b"
  std::string nodes;  // the numbers of the nodes that reach it, "1 3"
};

// The cells of a grid's body, after its row of labels.
std::vector<Cell> cellsOf(const std::string& grid) {
  static const std::regex kCell(R"re(<td(?: class=(b))?(?: title=(?:"([0-9 ]+)"|([0-9]+)))?>)re");
  const std::string body = grid.substr(grid.find("<tbody>"));
  std::vector<Cell> cells;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), kCell);
       it != std::sregex_iterator(); ++it)
    cells.push_back({(*it)[1], (*it)[2].str() + (*it)[3].str()});
  return cells;
}

TEST(HtmlWriterTest, EachCellOfAnAreaCodeHasItsClassAndTheNumbersOfTheNodesThatReachIt) {
  const NodeTable table = tableOf({
      makeNode(415, 11, "CASFR", {200, 392, 555, 999}),
      makeNode(303, 7, "CODEN", {392}),
      makeNode(415, 10, "CAOAK", {299, 300, 392, 999}),
      makeNode(415, 7, "CASJO", {392}),
  });
  const std::string page = htmlOfNodes(table, kSource);
  const std::vector<Cell> cells = cellsOf(gridOf(page, "415"));
  ASSERT_EQ(cells.size(), 800u);
  const struct {
    int exchange;
    std::string kind;
    std::string nodes;
  } expected[] = {
      {200, "", "1"},      {201, "", ""},  {299, "", "3"}, {300, "", "3"},
      {392, "b", "1 3 4"}, {555, "", "1"}, {998, "", ""},  {999, "b", "1 3"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.exchange);
    EXPECT_EQ(cells[static_cast<std::size_t>(e.exchange - 200)].kind, e.kind);
    EXPECT_EQ(cells[static_cast<std::size_t>(e.exchange - 200)].nodes, e.nodes);
  }
  // CODEN, node 2, is 303's alone.
  EXPECT_EQ(cellsOf(gridOf(page, "303"))[192].nodes, "2");
  // A column group of each ten columns, a row of labels, the last two digits
  // of the first of each ten, and eight rows, each labelled with its first exchange.
  const std::string grid = gridOf(page, "415");
  EXPECT_NE(grid.find("<colgroup><colgroup span=10><colgroup span=10>"), std::string::npos);
  EXPECT_NE(grid.find("<thead><tr><td><th colspan=10>00<th colspan=10>10<th colspan=10>20"),
            std::string::npos);
  EXPECT_NE(grid.find("<th colspan=10>90\n<tbody>\n<tr><th>200<td title=1><td><td>"),
            std::string::npos);
  for (int hundred = 300; hundred <= 900; hundred += 100)
    EXPECT_NE(grid.find("<tr><th>" + std::to_string(hundred) + "<td"), std::string::npos)
        << hundred;
}

TEST(HtmlWriterTest, TheSummaryCountsNodesAreaCodesAndExchangesAndDatesTheFile) {
  const NodeTable table = tableOf({
      makeNode(415, 11, "CASFR", {200, 392}),
      makeNode(415, 10, "CAOAK", {392, 393}),
      makeNode(-5, 12, "ODD  ", {999}),
      makeNode(303, 7, "EMPTY"),
  });
  const std::string page = htmlOfNodes(table, kSource);
  for (const char* line :
       {"<dt>Nodes<dd>4\n", "<dt>Area codes<dd>3\n", "<dt>Exchanges reached<dd>4\n",
        "<dt>Data file<dd>ZDXEXCH.DAT\n", "<dt>Modified<dd>2025-12-21T08:11:13Z\n",
        // The index: a link to each grid, its nodes and the exchanges they reach.
        "<li><a href=#a-5>-5</a> 1 node, 1 exchange\n<li><a href=#a303>303</a> 1 node, 0 "
        "exchanges\n<li><a href=#a415>415</a> 2 nodes, 3 exchanges\n</ul>"})
    EXPECT_NE(page.find(line), std::string::npos) << line;
  EXPECT_NE(htmlOfNodes(table, {"<stdin>", std::nullopt}).find("<dt>Modified<dd>unknown\n"),
            std::string::npos);
  // Area codes in rising order, odd ones too.
  EXPECT_LT(sectionOf(page, "-5"), sectionOf(page, "303"));
  EXPECT_LT(sectionOf(page, "303"), sectionOf(page, "415"));
}

TEST(HtmlWriterTest, TheNodeTableHasTheDiallingFormAndTheExchangesOfEachNode) {
  const NodeTable table = tableOf({
      makeNode(415, 11, "CASFR", {200, 201, 202, 204, 999}),
      makeNode(415, 10, "CAOAK"),
      makeNode(303, 7, "CODEN", {201}),
      makeNode(303, -3, "ODD  ", {202, 203}),
  });
  const std::string page = htmlOfNodes(table, kSource);
  for (const char* row : {
           "<tr data-exchanges=\"200-202 204 999\" data-dial=\"1 + 415 + number\" "
           "data-digits=\"1415\"><td>1<td>CASFR<td>415<td>1 + 415 + number<td>5\n",
           "<tr data-exchanges=\"\" data-dial=\"415 + number\" data-digits=\"415\"><td>2"
           "<td>CAOAK<td>415<td>415 + number<td>0\n",
           "<tr data-exchanges=\"201\" data-dial=\"number\" data-digits=\"\"><td>3<td>CODEN"
           "<td>303<td>number<td>1\n",
           "<tr data-exchanges=\"202-203\" data-dial=\"type -3\"><td>4<td>ODD  <td>303"
           "<td>none (dial type -3)<td>2\n",
       })
    EXPECT_NE(page.find(row), std::string::npos) << row;
  // A remark, where a node has one, beside its name, as text, its blanks at the ends left out.
  const std::string remarked = htmlOfNodes(table, kSource, {" San Francisco ", "  ", "<i>Denver"});
  for (const char* cell : {"<td>CASFR <small>San Francisco</small><td>415", "<td>CAOAK<td>415",
                           "<td>CODEN <small>&lt;i&gt;Denver</small><td>303", "<td>ODD  <td>303"})
    EXPECT_NE(remarked.find(cell), std::string::npos) << cell;
}

// The search looks its answers up: for each area code that zdxseek answers,
// the sets of nodes (rows of the node table) with the exchanges they answer.
TEST(HtmlWriterTest, AnswersAreWrittenForTheAreaCodesZdxseekAnswersAlone) {
  const NodeTable table = tableOf({
      makeNode(150, 7, "LOW  ", {250}),
      makeNode(200, 7, "EDGEL", {250}),
      makeNode(201, 7, "FIRST", {200, 201, 202, 250, 999}),
      makeNode(201, 10, "OTHER", {250, 251, 999}),
      makeNode(919, 11, "LAST ", {999}),
      makeNode(920, 7, "EDGEH", {250}),
      makeNode(0, 7, "ZERO ", {250}),
      makeNode(-201, 7, "MINUS", {250}),
      makeNode(919, 7, "NONE "),
  });
  const std::string page = htmlOfNodes(table, kSource);
  for (const char* section : {
           "<section id=a150>",
           "<section id=a200>",
           "<section id=a201 data-answers=\"2:200-202;2,3:250 999;3:251\">",
           "<section id=a919 data-answers=\"4:999\">",
           "<section id=a920>",
           "<section id=a0>",
           "<section id=a-201>",
       })
    EXPECT_NE(page.find(section), std::string::npos) << section;
  // The grid shows the nodes all the same.
  EXPECT_EQ(cellsOf(gridOf(page, "150"))[50].nodes, "1");
}

TEST(HtmlWriterTest, NamesAreTextNeverMarkup) {
  const struct {
    const char* what;
    std::string_view name;
    std::string_view shown;
  } cases[] = {
      {"markup", "<b>&\"", "&lt;b&gt;&amp;&quot;"},
      {"a closing script tag", "</scr", "&lt;/scr"},
      {"apostrophe and blanks", " ' ' ", " ' ' "},
      {"UTF-8", "CAF\xC3\x89", "CAF\xC3\x89"},
      {"Latin-1", "\xC9T\xC9 \xFF", "\xC3\x89T\xC3\x89 \xC3\xBF"},
      // HTML takes no control character and no noncharacter.
      {"controls", std::string_view("\0\t\r\n\x7F", 5),
       "\xE2\x90\x80\xE2\x90\x89\xE2\x90\x8D\xE2\x90\x8A\xE2\x90\xA1"},
      {"Latin-1 C1 control",
       "\x85"
       "ABCD",
       "\xEF\xBF\xBD"
       "ABCD"},
      {"noncharacter",
       "\xEF\xBF\xBE"
       "AB",
       "\xEF\xBF\xBD"
       "AB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(htmlText(c.name), c.shown);
    const std::string page = htmlOfNodes(tableOf({makeNode(415, 7, c.name, {392})}), kSource);
    EXPECT_NE(page.find("<td>1<td>" + std::string(c.shown) + "<td>415"), std::string::npos);
    // The page's own script element, and no other.
    EXPECT_EQ(page.find("<script>"), page.rfind("<script>"));
    EXPECT_EQ(page.find("</scr"), page.rfind("</scr"));
  }
  EXPECT_NE(htmlOfNodes({}, {"a<b>&.dat", std::nullopt})
                .find("<title>Coverage of a&lt;b&gt;&amp;.dat</title>"),
            std::string::npos);
}

TEST(HtmlWriterTest, AnEmptyTableHasNoGridAndNoNode) {
  NodeTable negative;
  negative.count = -3;
  for (const NodeTable& table : {NodeTable{}, negative}) {
    const std::string page = htmlOfNodes(table, kSource);
    EXPECT_EQ(page.find("<section id=a"), std::string::npos);
    EXPECT_NE(page.find("<dt>Nodes<dd>0\n"), std::string::npos);
    EXPECT_NE(page.find("<tbody>\n</table>"), std::string::npos);
    EXPECT_TRUE(page.ends_with("</html>\n"));
  }
}

}  // namespace
}  // namespace zdx
