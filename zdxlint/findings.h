// zdxlint's findings on their way out: each counted by its severity and
// handed to the sink, or held while a finding that goes before it may still
// come, and then handed on in file order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zdxlint/lint.h"

namespace zdx {

// Where a field or a line stands.
struct FieldPlace {
  std::int64_t line = 0;
  std::int64_t column = 0;
};

class Findings {
 public:
  Findings(const LintOptions& options, DiagnosticSink& sink, LintSummary& summary)
      : options_(options), sink_(sink), summary_(summary) {}

  // Out at once, whatever is held; a note only when pedantic.
  void report(FieldPlace place, Severity severity, std::string message);

  // Held from hold() until release(); out at once otherwise.
  void add(FieldPlace place, Severity severity, std::string message);
  void hold() { holding_ = true; }
  // The findings held, in file order (by line, then column); those found from
  // now on go out at once.
  void release();

 private:
  const LintOptions& options_;
  DiagnosticSink& sink_;
  LintSummary& summary_;
  bool holding_ = false;
  std::vector<Diagnostic> held_;
};

}  // namespace zdx
