// zdxlint --fix on arbitrary bytes (tests/support/fix_check.h), its safe
// fixes and then those that guess: the edits stand in order within the list,
// the diff shows a change exactly when there is one, and the fixed list is
// left as it is by a second fix.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "tests/support/fix_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zdx;
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  for (bool unsafe : {false, true}) {
    const testing::FixCheck check = testing::checkFix(list, FixOptions{unsafe});
    if (!check.problem.empty()) {
      std::fputs(check.problem.c_str(), stderr);
      ZDX_FUZZ_CHECK(check.problem.empty());
    }
  }
  return 0;
}
