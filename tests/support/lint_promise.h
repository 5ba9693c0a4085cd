// zdxlint's promise, checked on one list: where it reports no warning and
// no error, the table zdxmake's reader makes holds what the list plainly
// says (obvious_reading.h), and where the list has no plain reading it said
// at least a note; it reports an error exactly where zdxmake fails or writes
// nothing, the first of them on the line zdxmake fails on. The property test
// and the fuzz target share it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coverage/node_table.h"
#include "list/exchange_list.h"
#include "system/failure.h"
#include "system/memory_source.h"
#include "tests/support/obvious_reading.h"
#include "zdxlint/lint.h"

namespace zdx::testing {

// How the promise is broken.
enum class Breach {
  kNone,
  kSilentLoss,           // nothing reported, and the table differs from the plain reading
  kSilentDoubt,          // nothing at all reported on a list without a plain reading
  kErrorWithoutFailure,  // an error, and zdxmake writes its data file
  kFailureWithoutError,  // zdxmake fails or writes nothing, and no error
  kErrorLine,            // zdxmake fails on another line than the first error's
};

inline const char* breachName(Breach breach) {
  switch (breach) {
    case Breach::kNone:
      return "none";
    case Breach::kSilentLoss:
      return "no warning, but the table differs from the plain reading";
    case Breach::kSilentDoubt:
      return "nothing reported on a list without a plain reading";
    case Breach::kErrorWithoutFailure:
      return "an error, but zdxmake writes its data file";
    case Breach::kFailureWithoutError:
      return "zdxmake fails or writes nothing, but no error";
    case Breach::kErrorLine:
      return "zdxmake fails on another line than zdxlint's first error";
  }
  return "?";
}

namespace promise_detail {

class CollectingSink : public DiagnosticSink {
 public:
  void report(const Diagnostic& diagnostic) override { findings.push_back(diagnostic); }
  std::vector<Diagnostic> findings;
};

}  // namespace promise_detail

// Both readings of a list and what zdxlint said of it.
struct PromiseCheck {
  NodeTable table;
  bool failed = false;  // readExchangeList threw
  FailureKind failureKind = FailureKind::kBadNumber;
  std::int64_t failureLine = 0;
  LintSummary summary;
  std::vector<Diagnostic> findings;
  std::optional<std::vector<ObviousNode>> obvious;
  Doubt doubt;  // why there is no plain reading
  Breach breach = Breach::kNone;
};

inline bool tableHolds(const NodeTable& table, const std::vector<ObviousNode>& nodes) {
  if (table.count != static_cast<std::int16_t>(nodes.size()))
    return false;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const NodeRecord& record = table.records[i];
    const ObviousNode& node = nodes[i];
    if (std::string(record.nodeName.data(), record.nodeName.size()) != node.name ||
        record.dialType != node.dialType || record.areaCode != node.areaCode)
      return false;
    for (int e = kFirstExchange; e <= kLastExchange; ++e) {
      if (hasExchange(record.exchangeBits, static_cast<std::int16_t>(e)) !=
          node.exchanges[static_cast<std::size_t>(e - kFirstExchange)])
        return false;
    }
  }
  return true;
}

namespace promise_detail {

// The lines of a list without a Ctrl-Z that ends with a line end.
inline std::int64_t lineCount(std::string_view list) {
  std::int64_t ends = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == '\n' || (list[i] == '\r' && (i + 1 == list.size() || list[i + 1] != '\n')))
      ++ends;
  }
  return ends;
}

}  // namespace promise_detail

inline PromiseCheck checkPromise(std::string_view list) {
  PromiseCheck check;
  {
    MemorySource source(list);
    try {
      readExchangeList(source, check.table);
    } catch (const Failure& failure) {
      if (failure.kind() != FailureKind::kBadNumber &&
          failure.kind() != FailureKind::kUnexpectedEnd)
        throw;
      check.failed = true;
      check.failureKind = failure.kind();
      check.failureLine = failure.line();
    }
  }
  {
    MemorySource source(list);
    promise_detail::CollectingSink sink;
    check.summary = lintExchangeList(source, LintOptions{true}, sink);
    check.findings = std::move(sink.findings);
  }
  check.obvious = obviousReading(list, &check.doubt);

  // zdxmake names the line after a last line end where the list ends there;
  // zdxlint points at the last line, which is there (a Ctrl-Z is a byte of
  // its own line).
  std::int64_t errorLine = check.failureLine;
  if (list.find('\x1A') == std::string_view::npos && !list.empty() &&
      (list.back() == '\r' || list.back() == '\n'))
    errorLine = std::min(errorLine, promise_detail::lineCount(list));
  const bool fails = check.failed || check.table.count == 0;
  const auto firstError =
      std::find_if(check.findings.begin(), check.findings.end(),
                   [](const Diagnostic& d) { return d.severity == Severity::kError; });
  const bool silent = check.summary.warnings == 0 && check.summary.errors == 0;
  if (fails && check.summary.errors == 0)
    check.breach = Breach::kFailureWithoutError;
  else if (!fails && check.summary.errors > 0)
    check.breach = Breach::kErrorWithoutFailure;
  else if (check.failed && firstError != check.findings.end() && firstError->line != errorLine)
    check.breach = Breach::kErrorLine;
  else if (silent && check.obvious && !tableHolds(check.table, *check.obvious))
    check.breach = Breach::kSilentLoss;
  else if (silent && !check.obvious && check.summary.notes == 0)
    check.breach = Breach::kSilentDoubt;
  return check;
}

namespace promise_detail {

// Bytes as C escapes; a run of more than 12 of one byte as {N x 'c'}.
inline std::string escaped(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t run = 1;
    while (i + run < bytes.size() && bytes[i + run] == bytes[i])
      ++run;
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::string one;
    if (c == '\r')
      one = "\\r";
    else if (c == '\n')
      one = "\\n";
    else if (c == '\t')
      one = "\\t";
    else if (c == '\\' || c == '"')
      one = std::string("\\") + static_cast<char>(c);
    else if (c < 0x20 || c >= 0x7F)
      one = std::string("\\x") + kHex[c >> 4] + kHex[c & 15] + "\"\"";
    else
      one = std::string(1, static_cast<char>(c));
    if (run > 12) {
      out += "{" + std::to_string(run) + " x " + one + "}";
    } else {
      for (std::size_t k = 0; k < run; ++k)
        out += one;
    }
    i += run;
  }
  return out;
}

// "220-229 231".
template <typename Has>
std::string exchangeRanges(Has has) {
  std::string out;
  for (int e = kFirstExchange; e <= kLastExchange; ++e) {
    if (!has(e))
      continue;
    int last = e;
    while (last < kLastExchange && has(last + 1))
      ++last;
    if (!out.empty())
      out += ' ';
    out += std::to_string(e);
    if (last > e)
      out += "-" + std::to_string(last);
    e = last;
  }
  return out.empty() ? "(none)" : out;
}

inline std::string nodeLine(std::string_view name, int dialType, int areaCode,
                            const std::string& exchanges) {
  return "  '" + escaped(name) + "' dial " + std::to_string(dialType) + " area " +
         std::to_string(areaCode) + ": " + exchanges + "\n";
}

}  // namespace promise_detail

// The list, both readings and the findings, for a reader of a failed check.
inline std::string describe(std::string_view list, const PromiseCheck& check) {
  using namespace promise_detail;
  std::string out = std::string(breachName(check.breach)) + "\nlist: \"" + escaped(list) + "\"\n";
  out += "zdxlint --pedantic:\n";
  for (const Diagnostic& d : check.findings)
    out += "  " + formatDiagnostic("EXCH.LST", d) + "\n";
  if (check.findings.empty())
    out += "  (nothing)\n";
  out += "zdxmake: ";
  if (check.failed) {
    out += std::string(check.failureKind == FailureKind::kBadNumber ? "bad number"
                                                                    : "unexpected end") +
           " on line " + std::to_string(check.failureLine) + "\n";
  } else {
    out += std::to_string(check.table.count) + " nodes\n";
    for (int i = 0; i < check.table.count; ++i) {
      const NodeRecord& r = check.table.records[static_cast<std::size_t>(i)];
      out += nodeLine(std::string_view(r.nodeName.data(), r.nodeName.size()), r.dialType,
                      r.areaCode, exchangeRanges([&r](int e) {
                        return hasExchange(r.exchangeBits, static_cast<std::int16_t>(e));
                      }));
    }
  }
  out += "plain reading: ";
  if (!check.obvious) {
    out += "none (" + check.doubt.what + ")\n";
  } else {
    out += std::to_string(check.obvious->size()) + " nodes\n";
    for (const ObviousNode& n : *check.obvious) {
      out += nodeLine(n.name, n.dialType, n.areaCode, exchangeRanges([&n](int e) {
                        return n.exchanges[static_cast<std::size_t>(e - kFirstExchange)];
                      }));
    }
  }
  return out;
}

// A shorter list on which same(checkPromise(list)) still holds: lines, then
// bytes, left out while it does, within a bound of checks.
template <typename Same>
std::string shrunk(std::string list, Same same, int checks = 3000) {
  auto still = [&](const std::string& candidate) {
    return --checks >= 0 && same(checkPromise(candidate));
  };
  auto isSeparator = [](char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n'; };
  // Pieces: lines with their ends, then fields with the separators after
  // them, then single bytes.
  for (int size : {0, 1, 2}) {
    for (bool progress = true; progress && checks > 0;) {
      progress = false;
      std::vector<std::string> pieces;
      for (std::size_t i = 0; i < list.size();) {
        std::size_t end = i + 1;
        if (size == 0) {
          while (end < list.size() && list[end - 1] != '\n' &&
                 !(list[end - 1] == '\r' && list[end] != '\n'))
            ++end;
        } else if (size == 1) {
          while (end < list.size() && !isSeparator(list[end]))
            ++end;
          while (end < list.size() && isSeparator(list[end]))
            ++end;
        }
        pieces.push_back(list.substr(i, end - i));
        i = end;
      }
      for (std::size_t chunk = std::max<std::size_t>(pieces.size() / 2, 1); chunk >= 1;
           chunk /= 2) {
        for (std::size_t start = 0; start < pieces.size();) {
          std::string candidate;
          for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (k < start || k >= start + chunk)
              candidate += pieces[k];
          }
          if (still(candidate)) {
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(start),
                         pieces.begin() +
                             static_cast<std::ptrdiff_t>(std::min(start + chunk, pieces.size())));
            list = candidate;
            progress = true;
          } else {
            start += chunk;
          }
        }
        if (chunk == 1)
          break;
      }
    }
  }
  return list;
}

// A shorter list that breaks the promise the same way.
inline std::string shrunk(const std::string& list, Breach breach) {
  return shrunk(list, [breach](const PromiseCheck& check) { return check.breach == breach; });
}

}  // namespace zdx::testing
