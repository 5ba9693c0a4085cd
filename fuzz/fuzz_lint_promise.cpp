// zdxlint's promise on arbitrary bytes (tests/support/lint_promise.h): where
// it reports no warning and no error, zdxmake's table is what the list
// plainly says; where the list has no plain reading, it says at least a
// note; it reports an error exactly where zdxmake fails or writes nothing, on
// the line zdxmake fails on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "tests/support/lint_promise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zdx::testing;
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  const PromiseCheck check = checkPromise(list);
  if (check.breach != Breach::kNone) {
    std::fputs(describe(list, check).c_str(), stderr);
    ZDX_FUZZ_CHECK(check.breach == Breach::kNone);
  }
  return 0;
}
