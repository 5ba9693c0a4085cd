/*
 * Checks the texts a Failure is turned into: the message line and the optional reason. The
 * expected strings are spelled out here, not taken from the message constants, so a changed
 * constant fails a test.
 */
#include "builder/make_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "coverage/failure.h"

namespace zdx {
namespace {

TEST(MakeFailureMessageTest, LineNumbersArePrintedInFull) {
  const struct {
    // 2'147'483'647 is the largest signed 32-bit value and the next case is one above it, so a
    // line number narrowed to 32 bits on its way to the text would fail here.
    std::int64_t line;
    const char* printed;
  } cases[] = {
      {1, "1"},
      {2'147'483'647, "2147483647"},
      {2'147'483'648, "2147483648"},
      {5'000'000'000, "5000000000"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(makeFailureMessage(Failure(FailureKind::kBadNumber, {}, c.line)),
              std::string("Bad number in file 'EXCH.LST', line ") + c.printed);
    EXPECT_EQ(makeFailureMessage(Failure(FailureKind::kUnexpectedEnd, {}, c.line)),
              std::string("Unexpected end of file 'EXCH.LST', line ") + c.printed);
  }
}

TEST(MakeFailureMessageTest, EachKindHasItsLine) {
  const struct {
    FailureKind kind;
    const char* message;
  } cases[] = {
      {FailureKind::kOpen, "Cannot open file 'EXCH.LST'"},
      {FailureKind::kRead, "Cannot read file 'EXCH.LST'"},
      {FailureKind::kWrite, "Cannot write file 'ZDXEXCH.DAT'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(makeFailureMessage(Failure(c.kind, "detail", 7)), c.message);
    EXPECT_EQ(makeFailureReason(Failure(c.kind, "detail", 7)), std::nullopt);
  }
}

// A link that leads to no file ends as a data file that cannot be written,
// and says why on standard error, with the name as found.
TEST(MakeFailureMessageTest, ALinkToNoFileIsAWriteFailureWithItsReason) {
  for (const char* name : {"ZDXEXCH.DAT", "zdxexch.dat"}) {
    const Failure failure(FailureKind::kDanglingLink, name);
    // The message names the file in capitals for both spellings; the reason alone repeats the name
    // it was given.
    EXPECT_EQ(makeFailureMessage(failure), "Cannot write file 'ZDXEXCH.DAT'");
    EXPECT_EQ(makeFailureReason(failure),
              std::string("zdxmake: ") + name +
                  " is a symbolic link that leads to no file; none is created through it");
  }
}

}  // namespace
}  // namespace zdx
