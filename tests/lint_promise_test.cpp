// zdxlint's promise held over random lists: where it reports no warning and
// no error, zdxmake's table is what the list plainly says; where the list has
// no plain reading, it says at least a note; and it reports an error exactly
// where zdxmake fails or writes nothing, on the line zdxmake fails on.
//
// ZDX_LINT_PROMISE_CASES sets the number of lists (default 2000) and
// ZDX_LINT_PROMISE_SEED the first seed (default 1).
#include "tests/support/lint_promise.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "tests/support/lint_gaps.h"
#include "tests/support/obvious_reading.h"
#include "tests/support/random_list.h"

namespace zdx::testing {
namespace {

long fromEnvironment(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0' ? otherwise : std::strtol(value, nullptr, 10);
}

TEST(LintPromiseTest, HoldsOnRandomLists) {
  const long cases = fromEnvironment("ZDX_LINT_PROMISE_CASES", 2000);
  const long firstSeed = fromEnvironment("ZDX_LINT_PROMISE_SEED", 1);
  int reported = 0;
  for (long seed = firstSeed; seed < firstSeed + cases && reported < 5; ++seed) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const std::string list = randomList(rng, Gaps{});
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
