// zdxlist as a program: its command line, a table read from a data file, a
// list, CSV or JSON, and written as a list, CSV, JSON or a coverage map, kept apart from main() so
// that tests run it with seams of their own.
//
// Every end of a run stands in one table (listEnding): its lines on standard
// error and its exit status: 0 when the list is written (or the help or the
// version), 1 when the file cannot be read or listed or standard output
// fails, 2 for
// a command line it does not take.
#pragma once

#include <span>
#include <string_view>

#include "system/console.h"
#include "system/file_system.h"

namespace zdx {

enum class ListEnd {
  kListed,              // the list, the help or the version written
  kCannotOpen,          // Failure(kOpen)
  kCannotRead,          // Failure(kRead)
  kEndedEarly,          // LoadResult::kEndedEarly
  kTooManyNodes,        // LoadResult::kTooManyNodes
  kUnlistable,          // names that a list cannot carry, one line for each
  kBadInput,            // a list, CSV or JSON that makes no table (its Failure)
  kLostOutput,          // standard output could not be written
  kUnknownOption,       // an argument that looks like an option and is none
  kTooManyArguments,    // more than one FILE
  kUnknownFormat,       // --format= with a value that names no form
  kFormatWithoutValue,  // --format alone
  kUnknownSource,       // --from= with a value that names no form
  kSourceWithoutValue,  // --from alone
  kOutOfMemory,         // std::bad_alloc, anywhere in the run
};

struct ListEnding {
  ListEnd end;
  // The line on standard error, FILE, N, OPTION and FORMAT standing for the
  // file's name, a record, the argument and the value of --format; empty: none.
  std::string_view error;
  // The line ends with the Failure's detail, "FILE: REASON".
  bool reason;
  // The usage line follows.
  bool usage;
  int status;
};

const ListEnding& listEnding(ListEnd end);

// The whole of zdxlist after its program name: args, the data file read
// through files, the list, its CSV or its JSON (or the help or the version)
// written to out, every message to errors. Returns the exit status.
int runList(std::span<const std::string_view> args, ByteSink& out, ByteSink& errors,
            FileSystem& files);

// zdxlist's main(): runList() on standard output and standard error, out of
// memory included.
int runZdxlist(int argc, char** argv);

}  // namespace zdx
