// zdxseek as a program: the data file loaded, the dialogue and the ends, kept
// apart from main() so that tests run it with seams of their own.
//
// Every end of a run, and what it prints, stands in one table (seekEnding):
// the line on standard output, byte for byte as ever, then at most one line
// on standard error, then the exit status: 0 after "Normal termination", 130
// after Ctrl-C at a prompt (as for a run the user interrupted), 1 at every
// other end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "system/console.h"
#include "system/failure.h"
#include "system/file_system.h"
#include "terminal/prompted_read.h"

namespace zdx {

// Where in the run a Failure struck.
enum class SeekPhase {
  kOpening,   // the data file found and opened
  kLoading,   // the data file read and closed
  kDialogue,  // the line input and the dialogue
};

enum class SeekEnd {
  kNormal,           // the dialogue printed its end
  kCannotOpen,       // a Failure while opening
  kCannotLoad,       // a Failure while loading
  kEndedEarly,       // LoadResult::kEndedEarly
  kTooManyNodes,     // LoadResult::kTooManyNodes
  kDialogueFailure,  // a Failure in the dialogue: the input ended, a number too large
  kBreak,            // Ctrl-C at a prompt
  kLostOutput,       // standard output could not be written, whatever the end before
  kOutOfMemory,      // std::bad_alloc, anywhere in the run: its line alone
};

SeekEnd seekEndOf(SeekPhase phase);

struct SeekEnding {
  SeekEnd end;
  // On standard output; empty: none.
  std::string_view output;
  // On standard error, with errorPlaceholder standing for the Failure's
  // detail (FILE: REASON, or CAUSE for the whole line), or at an end without
  // one for the data file's name (FILE); empty: none.
  std::string_view error;
  std::string_view errorPlaceholder;
  int status;
};

const SeekEnding& seekEnding(SeekEnd end);

// Opens the line input when the dialogue starts; the run closes it before it
// writes to standard error.
using LineInputOpener = std::function<std::unique_ptr<LineInput>()>;

// The checker run after the command line: the banner, the data file (given
// as dataFile, used as given, or else ZDXEXCH.DAT found without regard to
// letter case) loaded through files with the terminal in its own mode, the
// dialogue on the line input that openInput gives, and the end printed on
// console and errors. Returns the exit status.
int runSeek(Console& console, ByteSink& errors, FileSystem& files, const LineInputOpener& openInput,
            const std::optional<std::string>& dataFile = std::nullopt);

// zdxseek's main(): the command line, then the answers to its numbers
// (zdxseek/answer_program.h) or runSeek() on the standard streams, out of
// memory included.
int runZdxseek(int argc, char** argv);

}  // namespace zdx
