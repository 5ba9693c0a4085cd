// Every line zdxmake reports or ends with, as its manual page quotes it.
#pragma once

#include <array>
#include <string_view>

#include "coverage/coverage_file.h"
#include "list/list_format.h"

namespace zdx::zdxmake_messages {

inline constexpr std::string_view kProgram = "zdxmake";
// The files read and written without arguments. In the lines on standard
// output below, a LIST or a DATAFILE given on the command line stands in
// their place.
inline constexpr std::string_view kReads = kListFileName;
inline constexpr std::string_view kWrites = kCoverageFileName;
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

// The lines below name the list as found (FILE), the line (LINE) and column
// (COLUMN) of a place in it, a field as it stands ('TEXT', quoted), nodes by
// their names ('NODE' the node being read, 'LOST' one whose header it reads,
// both quoted) and the line of NODE's header (M).
inline constexpr std::string_view kLineNumberPlaceholder = "LINE";
inline constexpr std::string_view kColumnPlaceholder = "COLUMN";
inline constexpr std::string_view kTextPlaceholder = "'TEXT'";
inline constexpr std::string_view kNodePlaceholder = "'NODE'";
inline constexpr std::string_view kLostPlaceholder = "'LOST'";
inline constexpr std::string_view kNodeLinePlaceholder = "M";
inline constexpr std::string_view kCountPlaceholder = "COUNT";

// On standard error, as the list is read: a header line read as fields of the
// node before it, whose node the data file loses. By the field it is read
// as: the dial type, the count, or an area code or exchange, when the count
// is too high or, 0 or less (COUNT), still reads a group.
inline constexpr std::string_view kHeaderAsDialType =
    "zdxmake: FILE:LINE: warning: the header of node 'LOST' is read as fields of node 'NODE' "
    "(line M), which has no fields of its own";
inline constexpr std::string_view kHeaderAsCount =
    "zdxmake: FILE:LINE: warning: the header of node 'LOST' is read as fields of node 'NODE' "
    "(line M), which has no count of its own";
inline constexpr std::string_view kHeaderAsExchanges =
    "zdxmake: FILE:LINE: warning: the header of node 'LOST' is read as exchange fields of node "
    "'NODE' (line M), whose count is too high";
inline constexpr std::string_view kHeaderAsGroup =
    "zdxmake: FILE:LINE: warning: the header of node 'LOST' is read as exchange fields of node "
    "'NODE' (line M), whose count of COUNT still reads one group of 15";
// On standard error after kTooManyNodes: LOST is the first node dropped and
// LINE its header's line, COUNT the header lines from it to the list's end.
inline constexpr std::string_view kNodesDropped =
    "zdxmake: FILE:LINE: warning: the nodes past the 76th are not written: COUNT, from node "
    "'LOST' on";
// On standard error after kFormatError; LINE is the list's last line.
inline constexpr std::string_view kEndsInsideNode =
    "zdxmake: FILE:LINE: warning: the list ends inside node 'NODE' (line M), which is not written";
// On standard error, the last line of a run that gave any warning above.
inline constexpr std::string_view kRunZdxlint =
    "zdxmake: run zdxlint FILE to see every place where the data file differs from the list";

// On standard error, why the run ends: after kBadNumber or kUnexpectedEnd,
// the line that the list's reading says where and why (CAUSE, as
// list/list_messages.h has it)...
inline constexpr std::string_view kCause = "zdxmake: CAUSE";
inline constexpr std::string_view kCausePlaceholder = "CAUSE";
// ...and after kNoCompleteNode.
inline constexpr std::string_view kNoCompleteNodeCause =
    "zdxmake: FILE holds no complete node; the data file is left as it was";

// On standard error, each followed by kUsage; nothing is read or written.
inline constexpr std::string_view kTooManyArguments = "zdxmake: too many arguments";
inline constexpr std::string_view kOutputWithoutValue =
    "zdxmake: --output needs a value: -o DATAFILE or --output=DATAFILE";
// On standard error after an unknown option, whose line is
// system/command_line.h's unknownOptionError("zdxmake", OPTION), and after
// the two above.
inline constexpr std::string_view kUsage =
    "Usage: zdxmake [--help] [--version] [-o DATAFILE | --output=DATAFILE] [LIST]";

inline constexpr std::array kAll = {
    kProgress,
    kFormatError,
    kTooManyNodes,
    kNoCompleteNode,
    kNormalEnd,
    kCannotOpen,
    kCannotRead,
    kCannotWrite,
    kBadNumber,
    kUnexpectedEnd,
    kOutOfMemory,
    kDanglingLink,
    kFileError,
    kCannotWriteOutput,
    kHeaderAsDialType,
    kHeaderAsCount,
    kHeaderAsExchanges,
    kHeaderAsGroup,
    kEndsInsideNode,
    kRunZdxlint,
    kNoCompleteNodeCause,
    kUsage,
    kNodesDropped,
    kTooManyArguments,
    kOutputWithoutValue,
};

inline constexpr std::string_view kHelp =
    "Usage: zdxmake [-o DATAFILE | --output=DATAFILE] [LIST]\n"
    "Compiles the exchange list LIST into the coverage data file DATAFILE,\n"
    "which zdxseek reads. Without LIST, reads EXCH.LST in the current\n"
    "directory; without DATAFILE, writes ZDXEXCH.DAT there: both names found\n"
    "without regard to letter case. A LIST or DATAFILE given is used as given.\n"
    "The data file is replaced only when the list holds at least one complete\n"
    "node, and never half written.\n"
    "\n"
    "  -o, --output=DATAFILE  write DATAFILE instead of ZDXEXCH.DAT\n"
    "  -h, --help             show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "Exit status: 0 after \"Normal termination\", 2 after an unknown option or\n"
    "a bad argument, 1 after any other end.\n"
    "See zdxmake(1) for the list's format and every message.\n";

}  // namespace zdx::zdxmake_messages
