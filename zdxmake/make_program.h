// zdxmake as a program: the builder run and its ends, kept apart from main()
// so that tests run it with seams of their own.
//
// Every end of a run, and what it prints, stands in one table (makeEnding):
// a line on standard output, byte for byte as ever, then at most one line on
// standard error that says why (and, when the reading gave warnings, one
// that points to zdxlint), then the exit status: 0 after "Normal
// termination", 1 at every other end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "system/atomic_replace.h"
#include "system/console.h"
#include "system/failure.h"
#include "system/file_system.h"
#include "zdxmake/list_progress.h"

namespace zdx {

enum class MakeEnd {
  kNormal,
  kNoCompleteNode,
  kCannotOpen,          // Failure(kOpen)
  kCannotRead,          // Failure(kRead)
  kBadNumber,           // Failure(kBadNumber)
  kUnexpectedEnd,       // Failure(kUnexpectedEnd)
  kCannotWrite,         // Failure(kWrite)
  kDanglingLink,        // Failure(kDanglingLink)
  kTooManyArguments,    // more than one LIST
  kOutputWithoutValue,  // -o or --output last, without its DATAFILE
  kLostOutput,          // standard output could not be written, whatever the end before
  kOutOfMemory,
};

MakeEnd makeEndOf(FailureKind kind);

struct MakeEnding {
  MakeEnd end;
  bool blankLineFirst;
  // On standard output; empty: none.
  std::string_view output;
  // The file output names without arguments (messages::kReads or kWrites),
  // for which a LIST or DATAFILE given stands; empty: none.
  std::string_view outputFile;
  // N in output stands for the Failure's line.
  bool namesLine;
  // On standard error: FILE for the Failure's detail (a file's name), or
  // FILE: REASON for it (the name and why it failed), or CAUSE for the line
  // it holds; at an end without a Failure, FILE for the list's name;
  // empty: none.
  std::string_view error;
  std::string_view errorPlaceholder;
  // The usage line follows error.
  bool usage;
  int status;
};

const MakeEnding& makeEnding(MakeEnd end);

// The files a command line names, each used as given; none: the default
// name, found without regard to letter case.
struct MakeFiles {
  std::optional<std::string> list;  // LIST
  std::optional<std::string> data;  // -o DATAFILE
};

// The one place an end is printed: end's line on console, naming the file
// given for it, then its line on errors with failure's line and detail (or
// the list's name in report) filled in, and after warnings of the reading the
// line that points to zdxlint; or, when the console's output was lost, the
// line that says so instead. Returns the exit status.
int printMakeEnd(Console& console, ByteSink& errors, MakeEnd end, const Failure* failure,
                 const ListReport& report = {}, const MakeFiles& given = {});

// The builder run after the command line: the banner, the list read, the data
// file written through files and hooks, and the end printed on console and
// errors. Returns the exit status.
int runMake(Console& console, ByteSink& errors, FileSystem& files, ReplaceHooks& hooks,
            const MakeFiles& given = {});

// The whole of zdxmake, as main(argc, argv) runs it, with the data file
// replaced through hooks; returns the exit status.
int runZdxmake(int argc, char** argv, ReplaceHooks& hooks);

}  // namespace zdx
