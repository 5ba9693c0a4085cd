// zdxmake as a program: its command line, the builder run and its ends, kept
// apart from main() so that tests can build the program with seams of their
// own.
//
// Exit status 0 after "Normal termination"; 1 at every other end, when
// standard output cannot be written and when memory runs out.
#pragma once

#include <optional>
#include <string>

#include "coverage/failure.h"
#include "coverage/files.h"

namespace zdx {

// The line zdxmake ends with on standard output after failure, without its
// line end.
std::string makeFailureMessage(const Failure& failure);

// The reason it gives on standard error besides, if any, without its line end.
std::optional<std::string> makeFailureReason(const Failure& failure);

// The whole of zdxmake, as main(argc, argv) runs it, with the data file
// replaced through hooks; returns the exit status.
int runZdxmake(int argc, char** argv, ReplaceHooks& hooks);

}  // namespace zdx
