/*
 * Builds the exception for a failed operation, its detail doubling as what().
 */
#include "system/failure.h"

#include <cstring>
#include <utility>

namespace zdx {

Failure::Failure(FailureKind kind, std::string detail, std::int64_t line)
    : std::runtime_error(detail), kind_(kind), line_(line) {}

// For ENOENT on "a.txt" the detail is "a.txt: " and strerror's text; line stays 0.
Failure fileFailure(FailureKind kind, std::string_view name, int error) {
  std::string detail(name);
  detail += ": ";
  detail += std::strerror(error);
  return Failure(kind, std::move(detail));
}

}  // namespace zdx
