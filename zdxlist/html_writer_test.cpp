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

// The section of the grid of one area code, from its start to the next section.
std::string gridOf(const std::string& page, const std::string& areaCode) {
  const std::size_t start = page.find("<section id=a" + areaCode + ">");
  EXPECT_NE(start, std::string::npos) << areaCode;
  return page.substr(start, page.find("</section>", start) - start);
}

struct Cell {
  std::string kind;  // "", "a" or "b"
  std::string title;
};

std::vector<Cell> cellsOf(const std::string& grid) {
  static const std::regex kCell(R"(<td(?: class=(a|b))? title=(?:"([^"]*)\"|([^ >"]+))>)");
  std::vector<Cell> cells;
  for (auto it = std::sregex_iterator(grid.begin(), grid.end(), kCell);
       it != std::sregex_iterator(); ++it)
    cells.push_back({(*it)[1], (*it)[2].matched ? (*it)[2].str() : (*it)[3].str()});
  return cells;
}

TEST(HtmlWriterTest, EachCellOfAnAreaCodeHasItsClassAndItsExchangeWithTheNodesThatReachIt) {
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
    std::string title;
  } expected[] = {
      {200, "a", "200: CASFR"},
      {201, "", "201"},
      {299, "a", "299: CAOAK"},
      {300, "a", "300: CAOAK"},
      {392, "b", "392: CASFR, CAOAK, CASJO"},
      {555, "a", "555: CASFR"},
      {998, "", "998"},
      {999, "b", "999: CASFR, CAOAK"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.exchange);
    EXPECT_EQ(cells[static_cast<std::size_t>(e.exchange - 200)].kind, e.kind);
    EXPECT_EQ(cells[static_cast<std::size_t>(e.exchange - 200)].title, e.title);
  }
  // CODEN is 303's alone.
  EXPECT_EQ(cellsOf(gridOf(page, "303"))[192].title, "392: CODEN");
  // Eight rows, each labelled with its hundred.
  const std::string grid = gridOf(page, "415");
  for (int hundred = 200; hundred <= 900; hundred += 100) {
    const std::string label = "<tr><th scope=row>" + std::to_string(hundred) + "\xE2\x80\x93" +
                              std::to_string(hundred + 99) + "<td";
    EXPECT_NE(grid.find(label), std::string::npos) << hundred;
  }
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
        "<dt>Data file<dd>ZDXEXCH.DAT\n", "<dt>Modified<dd>2025-12-21T08:11:13Z\n"})
    EXPECT_NE(page.find(line), std::string::npos) << line;
  EXPECT_NE(htmlOfNodes(table, {"<stdin>", std::nullopt}).find("<dt>Modified<dd>unknown\n"),
            std::string::npos);
  // Area codes in rising order, odd ones too.
  EXPECT_LT(page.find("<section id=a-5>"), page.find("<section id=a303>"));
  EXPECT_LT(page.find("<section id=a303>"), page.find("<section id=a415>"));
}

TEST(HtmlWriterTest, TheNodeTableHasTheDiallingFormAndTheExchangesOfEachNode) {
  const NodeTable table = tableOf({
      makeNode(415, 11, "CASFR", {200, 203, 204, 999}),
      makeNode(415, 10, "CAOAK"),
      makeNode(303, 7, "CODEN", {201}),
      makeNode(303, -3, "ODD  ", {202}),
  });
  const std::string page = htmlOfNodes(table, kSource);
  const std::string zeros(198, '0');
  for (const std::string& row : {
           "<tr data-t=11 data-x=98" + zeros.substr(0, 197) +
               "1><td>CASFR<td>415<td>1 + 415 + number<td>4\n",
           "<tr data-t=10 data-x=00" + zeros + "><td>CAOAK<td>415<td>415 + number<td>0\n",
           "<tr data-t=7 data-x=40" + zeros + "><td>CODEN<td>303<td>number<td>1\n",
           "<tr data-t=-3 data-x=20" + zeros + "><td>ODD  <td>303<td>none (dial type -3)<td>1\n",
       })
    EXPECT_NE(page.find(row), std::string::npos) << row;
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
    EXPECT_NE(page.find("<td>" + std::string(c.shown) + "<td>415"), std::string::npos);
    EXPECT_NE(page.find("title=\"392: " + std::string(c.shown) + "\">"), std::string::npos);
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
