/*
 * Gathers the numbers found on lines between nodes into one open run, and reports that run as a
 * single warning when it ends. readLine comes first for a line, as it fills leftover_, which
 * tookLine or onHeaderLine then finishes. endRun closes the run and afterNode opens the next; with
 * no run open, only lines that start with the header mark are counted.
 */
#include "zdxlint/skipped_numbers.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "list/list_format.h"
#include "zdxlint/finding_text.h"

namespace zdx {

namespace {

// Characters kept of a line between nodes: enough to tell a header's
// look-alike.
constexpr std::size_t kLineHeadKept = kMinHeaderLength;

}  // namespace

SkippedNumbers::SkippedNumbers() {
  Run run;
  run.beforeNodes = true;
  run_ = std::move(run);
}

ListLine SkippedNumbers::readLine(ListScanner& list) {
  const std::string_view ahead = list.ahead();
  const bool mark = !ahead.empty() && ahead.front() == kHeaderMark;
  if (!mark && !run_) {
    leftover_.reset();  // nothing left out is looked for here
    return list.readListLine(kLineHeadKept);
  }
  // A fresh counter for each line, so that nothing carries over from the line before.
  leftover_.emplace();
  if (!mark)
    return list.readListLine(kLineHeadKept, *leftover_);
  // A header's fields start on the next line: numbers after its name are
  // not read.
  std::size_t name = kMinHeaderLength;
  // name holds the header bytes still to skip, across pieces: with 6 left, a piece of 4 is skipped
  // whole and 2 come off the next.
  return list.readListLine(kLineHeadKept, [this, &name](std::string_view run) {
    const std::size_t skipped = std::min(name, run.size());
    name -= skipped;
    (*leftover_)(run.substr(skipped));
  });
}

bool SkippedNumbers::tookLine(std::int64_t lineNumber, std::int64_t column) {
  if (!run_ || !leftover_)
    return false;
  const std::int64_t numbers = leftover_->finish();
  if (numbers == 0)
    return false;
  // Only the run's first line with numbers sets the place and number shown.
  if (run_->numbers == 0) {
    run_->first = {lineNumber, column};
    run_->firstNumber = leftover_->first();
  }
  run_->numbers += numbers;
  run_->lastLine = lineNumber;
  return true;
}

void SkippedNumbers::breakRun(Findings& findings) {
  if (!run_ || run_->numbers == 0)
    return;
  // Copied before endRun, which clears run_; the new run keeps the node but starts with no
  // numbers.
  Run again;
  again.beforeNodes = run_->beforeNodes;
  again.ref = run_->ref;
  again.count = run_->count;
  endRun(findings);
  run_ = std::move(again);
}

std::int64_t SkippedNumbers::onHeaderLine() {
  return leftover_ ? leftover_->finish() : 0;
}

void SkippedNumbers::endRun(Findings& findings) {
  if (run_ && run_->numbers > 0) {
    findings.report(
        run_->first, Severity::kWarning,
        run_->beforeNodes
            ? finding_text::skippedBeforeNodes(run_->numbers, run_->firstNumber, run_->first.line,
                                               run_->lastLine)
            : finding_text::skippedNumbers(run_->ref, run_->count, run_->numbers, run_->firstNumber,
                                           run_->first.line, run_->lastLine));
  }
  run_.reset();
}

void SkippedNumbers::afterNode(const std::string& ref, std::int16_t count) {
  Run run;
  run.ref = ref;
  run.count = count;
  run_ = std::move(run);
}

}  // namespace zdx
