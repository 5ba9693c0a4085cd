#include "linter/lint.h"

#include <array>
#include <string>

namespace zdx {

namespace {

constexpr std::array<std::string_view, 3> kSeverityWords = {"note", "warning", "error"};

}  // namespace

LintSummary lintExchangeList(ByteSource&, const LintOptions&, DiagnosticSink&) {
  return {};
}

std::string formatDiagnostic(std::string_view fileName, const Diagnostic& diagnostic) {
  std::string text(fileName);
  text += ':';
  text += std::to_string(diagnostic.line);
  text += ':';
  text += std::to_string(diagnostic.column);
  text += ": ";
  text += kSeverityWords[static_cast<std::size_t>(diagnostic.severity)];
  text += ": ";
  text += diagnostic.message;
  return text;
}

}  // namespace zdx
