// Every line zdxmake reports or ends with, as its manual page quotes it.
#pragma once

#include <array>
#include <string_view>

namespace zdx::zdxmake_messages {

inline constexpr std::string_view kProgram = "zdxmake";
inline constexpr std::string_view kReads = "EXCH.LST";
inline constexpr std::string_view kTitle =
    "ZDXMAKE: Build binary data file of PC-Pursuit exchanges for ZDXSEEK";

inline constexpr std::string_view kProgress = "Processing node:  ";
inline constexpr std::string_view kFormatError = "Input file format error; Data may be incomplete";
inline constexpr std::string_view kTooManyNodes =
    "Input file holds more than 76 nodes; Data may be incomplete";
inline constexpr std::string_view kNoCompleteNode =
    "Insufficient input data; No ouput file written";
inline constexpr std::string_view kNormalEnd = "Normal termination";
inline constexpr std::string_view kCannotOpen = "Cannot open file 'EXCH.LST'";
inline constexpr std::string_view kCannotRead = "Cannot read file 'EXCH.LST'";
inline constexpr std::string_view kCannotWrite = "Cannot write file 'ZDXEXCH.DAT'";
// N is the line on which the field starts.
inline constexpr std::string_view kBadNumber = "Bad number in file 'EXCH.LST', line N";
inline constexpr std::string_view kUnexpectedEnd = "Unexpected end of file 'EXCH.LST', line N";
inline constexpr std::string_view kLinePlaceholder = "N";

// On standard error, after whatever standard output had.
inline constexpr std::string_view kOutOfMemory = "zdxmake: out of memory";
// On standard error, after kCannotWrite. FILE is the data file's name as found.
inline constexpr std::string_view kDanglingLink =
    "zdxmake: FILE is a symbolic link that leads to no file; none is created through it";
inline constexpr std::string_view kFilePlaceholder = "FILE";
// On standard error, after kCannotOpen, kCannotRead or kCannotWrite: the file's
// name as zdxmake used it and the system's reason ("Permission denied").
inline constexpr std::string_view kFileError = "zdxmake: FILE: REASON";
inline constexpr std::string_view kFileErrorPlaceholder = "FILE: REASON";
// On standard error, alone, after any end, when standard output could not be
// written; as coverage/command_line.h's cannotWriteOutput("zdxmake").
inline constexpr std::string_view kCannotWriteOutput = "zdxmake: cannot write standard output";

inline constexpr std::array kAll = {
    kProgress,    kFormatError,  kTooManyNodes, kNoCompleteNode,    kNormalEnd,
    kCannotOpen,  kCannotRead,   kCannotWrite,  kBadNumber,         kUnexpectedEnd,
    kOutOfMemory, kDanglingLink, kFileError,    kCannotWriteOutput,
};

inline constexpr std::string_view kHelp =
    "Usage: zdxmake\n"
    "Compiles the exchange list EXCH.LST in the current directory into the\n"
    "coverage data file ZDXEXCH.DAT beside it, which zdxseek reads. Both names\n"
    "are found without regard to letter case. The data file is replaced only\n"
    "when the list holds at least one complete node, and never half written.\n"
    "zdxmake takes no arguments; any other argument is ignored with a warning.\n"
    "\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Exit status: 0 after \"Normal termination\", 1 after any other end.\n"
    "See zdxmake(1) for the list's format and every message.\n";

}  // namespace zdx::zdxmake_messages
