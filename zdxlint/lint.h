// zdxlint's findings: the exchange list read as zdxmake reads it, and every
// place where what zdxmake will do differs from what the list appears to say.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "system/byte_source.h"

namespace zdx {

enum class Severity {
  kNote,     // only with LintOptions::pedantic: a form that reads as meant but may surprise
  kWarning,  // the data file will differ from what the list appears to say
  kError,    // zdxmake will fail or write no data file
};

struct Diagnostic {
  std::int64_t line = 0;    // 1-based, counted as zdxmake counts lines; 0: the whole list
  std::int64_t column = 0;  // 1-based, in bytes
  Severity severity = Severity::kWarning;
  std::string message;  // one sentence, no line end
};

struct LintOptions {
  bool pedantic = false;  // report notes too
};

struct LintSummary {
  std::int64_t notes = 0;
  std::int64_t warnings = 0;
  std::int64_t errors = 0;
  std::int64_t nodes = 0;  // header lines that zdxmake takes as nodes
  // nodes counts those past the 76th that zdxmake drops, and a node the list
  // ends inside; not a header line that another node reads as its fields.
};

class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;
  virtual void report(const Diagnostic& diagnostic) = 0;
};

// Reads the whole list from source with zdxmake's own reader and hands each
// finding to sink, in file order (by line, then column). Throws Failure(kRead)
// when the source fails.
LintSummary lintExchangeList(ByteSource& source, const LintOptions& options, DiagnosticSink& sink);

// "FILE:LINE:COLUMN: warning: MESSAGE" ("note", "warning" or "error"), no line end.
std::string formatDiagnostic(std::string_view fileName, const Diagnostic& diagnostic);

}  // namespace zdx
