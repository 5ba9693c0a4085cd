// main() of a program that reads its arguments and files and writes to the
// standard streams: the run given the real streams and file system, and the
// lack of memory, wherever it comes, ended as the program says.
#pragma once

#include <new>
#include <string_view>
#include <vector>

#include "system/byte_sink.h"
#include "system/command_line.h"
#include "system/file_system.h"

namespace zdx {

// run(args, out, errors, files) and outOfMemory(errors) give the exit status.
template <typename Run, typename OutOfMemory>
int runOnStandardStreams(int argc, char** argv, Run run, OutOfMemory outOfMemory) {
  UnbufferedFdSink errors(2);
  try {
    const std::vector<std::string_view> args = argumentsOf(argc, argv);
    FdSink out(1);
    PosixFileSystem files;
    return run(args, out, errors, files);
  } catch (const std::bad_alloc&) {
    // Standard output, flushed as it was unwound, keeps what was delivered.
    return outOfMemory(errors);
  }
}

}  // namespace zdx
