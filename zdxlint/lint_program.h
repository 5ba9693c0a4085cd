// zdxlint as a program: its command line, the list read and its findings
// printed, kept apart from main() so that tests run it with seams of their
// own.
//
// Every end of a run stands in one table (lintEnding): its line on standard
// error and its exit status: 0 when nothing is reported (or the help or the
// version), 1 when a finding is (with --diff: when the fixes change the
// list), 2 when the list cannot be read or rewritten, standard output fails
// or the command line is not one it takes.
#pragma once

#include <span>
#include <string_view>

#include "system/console.h"
#include "system/file_system.h"

namespace zdx {

enum class LintEnd {
  kClean,              // the whole list read, nothing reported
  kFindings,           // the whole list read, a finding printed
  kAnswered,           // the help or the version written
  kCannotOpen,         // Failure(kOpen)
  kCannotRead,         // Failure(kRead)
  kLostOutput,         // standard output could not be written
  kUnknownOption,      // an argument that looks like an option and is none
  kTooManyArguments,   // more than one FILE
  kOutOfMemory,        // std::bad_alloc, anywhere in the run
  kFixed,              // --fix: the list fixed (or left as it was), nothing remains
  kFixedWithFindings,  // --fix: a finding remains and is printed
  kNoChanges,          // --diff: the fixes change nothing
  kChanges,            // --diff: the diff printed
  kCannotWrite,        // --fix: Failure(kWrite) or Failure(kDanglingLink) from the rewrite
  kFixStandardInput,   // --fix with - for FILE
};

struct LintEnding {
  LintEnd end;
  // The line on standard error, OPTION standing for the argument; empty: none.
  std::string_view error;
  // The Failure's detail follows, as "zdxlint: FILE: REASON".
  bool reason;
  // The usage line follows.
  bool usage;
  // The count of findings and nodes follows, unless --quiet; with --fix,
  // the count of fixes and of the findings that remain.
  bool summary;
  int status;
};

const LintEnding& lintEnding(LintEnd end);

// The whole of zdxlint after its program name: args, the list read through
// files (standard input through its descriptor 0), the findings (or the help
// or the version) written to out, every other line to errors. Returns the
// exit status.
int runLint(std::span<const std::string_view> args, ByteSink& out, ByteSink& errors,
            FileSystem& files);

// zdxlint's main(): runLint() on standard output and standard error, out of
// memory included.
int runZdxlint(int argc, char** argv);

}  // namespace zdx
