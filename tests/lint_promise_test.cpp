// zdxlint's promise held over random lists: where it reports no warning and
// no error, zdxmake's table is what the list plainly says; where the list has
// no plain reading, it says at least a note; and it reports an error exactly
// where zdxmake fails or writes nothing, on the line zdxmake fails on.
//
// ZDX_LINT_PROMISE_CASES sets the number of lists (default 3000) and
// ZDX_LINT_PROMISE_SEED the first seed (default 1).
#include "tests/support/lint_promise.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/obvious_reading.h"
#include "tests/support/random_list.h"
#include "tests/support/source_file.h"

namespace zdx::testing {
namespace {

long fromEnvironment(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0' ? otherwise : std::strtol(value, nullptr, 10);
}

// "NAME dial area: exchanges" for each node, or "none".
std::string plainly(std::string_view list) {
  const std::optional<std::vector<ObviousNode>> nodes = obviousReading(list);
  if (!nodes)
    return "none";
  std::string out;
  for (const ObviousNode& node : *nodes) {
    out +=
        node.name + " " + std::to_string(node.dialType) + " " + std::to_string(node.areaCode) + ":";
    for (std::size_t e = 0; e < node.exchanges.size(); ++e) {
      if (node.exchanges[e])
        out += " " + std::to_string(200 + e);
    }
    out += "\n";
  }
  return out;
}

// The plain reading the property holds zdxlint to: what a person reads, and
// nothing where a person would have to guess.
TEST(LintPromiseTest, PlainReadingReadsWhatThePersonWrote) {
  EXPECT_EQ(plainly("Remarks before the first node are skipped.\r\n"
                    "*NODEA  north side\r\n7,17\r\n303\r\n"
                    "220,221,222,223,224,225,226,227,228,229,230,231,232,233,234\r\n"
                    "303\r\n235 236\r\n*NODEB\r\n10 3 415 555 556 557\r\n"),
            "NODEA 7 303: 220 221 222 223 224 225 226 227 228 229 230 231 232 233 234 235 236\n"
            "NODEB 10 415: 555 556 557\n");
  EXPECT_EQ(plainly("*EMPTY\r7 0\r303 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r*NEXT \n11 1\t919,\t999\n"),
            "EMPTY 7 303:\nNEXT  11 919: 999\n");
  EXPECT_EQ(plainly("*NODEA\n7 2 303 220 221 north side\nsee 555-1234\n\n*NODEB\n7 1 303 220\x1A"
                    "9"),
            "NODEA 7 303: 220 221\nNODEB 7 303: 220\n");
  for (const char* doubtful : {
           "*NODEA\n7 3 303 220-222\n",
           "*NODEA\n7 2 303 220 352abc\n",
           "*NODEA\n7 2 303 220\n",
           "*NODEA\n7 1 303 220\n221\n",
           "7 1 303 220\n*NODEA\n7 1 303 221\n",
           "*NODEA\n7 1 303 220 *NODEB\n7 1 303 221\n",
           "*NODEA\n7 1 303 220\n *NODEB\n",
           "*NODEA\n7 2 303 220,,221\n",
           "*NODEA\n7 2 303 220 220\n",
           "*NODEA\n7 1 100 220\n",
           "*NODEA\n7 1 303 1200\n",
           "*NODEA\n8 1 303 220\n",
           "*NODEA\n7 -1 303 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
           "*NODEA\n7 16 303 220 221 222 223 224 225 226 227 228 229 230 231 232 233 234 235\n",
       }) {
    EXPECT_EQ(plainly(doubtful), "none") << doubtful;
  }
}

TEST(LintPromiseTest, HoldsOnTheExampleList) {
  const std::string list = sourceFile("examples/EXCH.LST");
  const PromiseCheck check = checkPromise(list);
  EXPECT_EQ(check.breach, Breach::kNone) << describe(list, check);
  ASSERT_TRUE(check.obvious) << check.doubt.what;
  EXPECT_EQ(check.obvious->size(), 13u);
}

TEST(LintPromiseTest, HoldsOnRandomLists) {
  const long cases = fromEnvironment("ZDX_LINT_PROMISE_CASES", 3000);
  const long firstSeed = fromEnvironment("ZDX_LINT_PROMISE_SEED", 1);
  int reported = 0;
  for (long seed = firstSeed; seed < firstSeed + cases && reported < 5; ++seed) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const std::string list = randomList(rng);
    const PromiseCheck check = checkPromise(list);
    if (check.breach == Breach::kNone)
      continue;
    ++reported;
    const std::string smaller = shrunk(list, check.breach);
    ADD_FAILURE() << "seed " << seed << ": " << describe(list, check)
                  << "\nshrunk: " << describe(smaller, checkPromise(smaller));
  }
}

}  // namespace
}  // namespace zdx::testing
