// The one way operations fail. An operation that cannot do its work throws a
// Failure and does not handle it; the program's run catches it at its edge
// and finds its message and exit status in the program's table of ends,
// together with the phase of the run it struck in. Nothing resumes the failed
// step.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zdx {

enum class FailureKind {
  kOpen,           // a named input file cannot be opened for reading
  kRead,           // the file system failed while a file was read or closed
  kWrite,          // the data file cannot be created, written, synced or renamed, or
                   // standard output cannot be written
  kBadNumber,      // a number does not convert or does not fit 16 bits
  kUnexpectedEnd,  // the input ended where more must follow
  kDanglingLink,   // the data file is a symbolic link that leads to no file, and is
                   // not written through (the detail is its name)
};

class Failure : public std::runtime_error {
 public:
  explicit Failure(FailureKind kind, std::string detail = {}, std::int64_t line = 0);

  FailureKind kind() const { return kind_; }
  // 1-based line of the input where the failure arose, 0 when none applies.
  // A list may be longer than two thousand million lines: 64 bits.
  std::int64_t line() const { return line_; }

 private:
  FailureKind kind_;
  std::int64_t line_;
};

// A call of the file system that failed on the file called name (as the
// program used it), with the errno it set: the detail reads "NAME: REASON".
Failure fileFailure(FailureKind kind, std::string_view name, int error);

}  // namespace zdx
