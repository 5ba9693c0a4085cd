/*
 * Counts findings and passes them to the sink, either at once or after a held batch is sorted.
 * Both ways end in report(), so a finding is filtered and counted once, as it leaves.
 */
#include "zdxlint/findings.h"

#include <algorithm>
#include <utility>

namespace zdx {

void Findings::report(FieldPlace place, Severity severity, std::string message) {
  // Dropped before the count, so the summary agrees with what the sink was given.
  if (severity == Severity::kNote && !options_.pedantic)
    return;
  switch (severity) {
    case Severity::kNote:
      ++summary_.notes;
      break;
    case Severity::kWarning:
      ++summary_.warnings;
      break;
    case Severity::kError:
      ++summary_.errors;
      break;
  }
  sink_.report({place.line, place.column, severity, std::move(message)});
}

void Findings::add(FieldPlace place, Severity severity, std::string message) {
  if (holding_)
    held_.push_back({place.line, place.column, severity, std::move(message)});
  else
    report(place, severity, std::move(message));
}

void Findings::release() {
  // Stable, so findings at the same place keep the order they were added in.
  std::stable_sort(held_.begin(), held_.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  for (Diagnostic& finding : held_)
    report({finding.line, finding.column}, finding.severity, std::move(finding.message));
  held_.clear();
  holding_ = false;
}

}  // namespace zdx
