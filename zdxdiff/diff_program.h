// zdxdiff as a program: its command line, the two tables read and their
// difference written, kept apart from main() so that tests run it with
// seams of their own.
//
// Every end of a run stands in one table (diffEnding), as diff(1) ends: 0
// when the coverage is the same, 1 when it differs, 2 for trouble (a file
// that cannot be read, a list zdxmake would not compile, a command line it
// does not take).
#pragma once

#include <span>
#include <string_view>

#include "system/console.h"
#include "system/file_system.h"

namespace zdx {

enum class DiffEnd {
  kSame,                // nothing written; or the help or the version
  kDifferent,           // the difference written
  kCannotRead,          // Failure(kOpen) or Failure(kRead)
  kCannotCompile,       // a list that zdxmake would not compile
  kLostOutput,          // standard output could not be written
  kUnknownOption,       // an argument that looks like an option and is none
  kNotTwoFiles,         // other than two operands
  kUnknownFormat,       // --format= with a value that names no form
  kFormatWithoutValue,  // --format alone
  kOutOfMemory,         // std::bad_alloc, anywhere in the run
};

struct DiffEnding {
  DiffEnd end;
  // The line on standard error, DETAIL, OPTION and FORMAT filled in; empty: none.
  std::string_view error;
  bool usage;  // the usage line follows
  int status;
};

const DiffEnding& diffEnding(DiffEnd end);

// The whole of zdxdiff after its program name. Returns the exit status.
int runDiff(std::span<const std::string_view> args, ByteSink& out, ByteSink& errors,
            FileSystem& files);

// zdxdiff's main(): runDiff() on standard output and standard error, out of
// memory included.
int runZdxdiff(int argc, char** argv);

}  // namespace zdx
