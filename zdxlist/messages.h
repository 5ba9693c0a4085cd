// Every line zdxlist writes to standard error, as its manual page quotes it.
#pragma once

#include <array>
#include <string_view>

namespace zdx::zdxlist_messages {

inline constexpr std::string_view kProgram = "zdxlist";

// The FILE argument that stands for standard input, and its name in the
// lines below.
inline constexpr std::string_view kStandardInput = "-";
inline constexpr std::string_view kStandardInputName = "<stdin>";

// FILE is the data file's name as given, or as found without regard to case.
inline constexpr std::string_view kFilePlaceholder = "FILE";
// N is the index of a record, counted from 0.
inline constexpr std::string_view kRecordPlaceholder = "N";
// OPTION is the argument as given.
inline constexpr std::string_view kOptionPlaceholder = "OPTION";
// FORMAT is what follows "--format=" or "--from=", as given.
inline constexpr std::string_view kFormatPlaceholder = "FORMAT";

// A data file that cannot be opened or read: REASON is the system's word for
// the error ("Input/output error"); a failure that has none leaves FILE alone.
inline constexpr std::string_view kFileError = "zdxlist: FILE: REASON";
inline constexpr std::string_view kFileErrorPlaceholder = "FILE: REASON";
// A list, CSV or JSON that makes no table, in the same form: "FILE: REASON"
// is where and why, "FILE:LINE: REASON" (a list: "FILE:LINE:COLUMN: ..."),
// or "FILE: holds no complete node" for a list zdxmake would write nothing for.
inline constexpr std::string_view kBadInput = kFileError;
inline constexpr std::string_view kEndedEarly = "zdxlist: FILE ends before its last node";
inline constexpr std::string_view kTooManyNodes = "zdxlist: FILE holds more than 76 nodes";
// Fill in N before FILE: a file name may hold an N of its own.
inline constexpr std::string_view kUnlistableName =
    "zdxlist: FILE: record N: the node name holds a CR, LF or Ctrl-Z that a list cannot carry";
// As coverage/command_line.h's cannotWriteOutput("zdxlist").
inline constexpr std::string_view kCannotWriteOutput = "zdxlist: cannot write standard output";
// Alone: nothing else is said, as saying it could need memory too.
inline constexpr std::string_view kOutOfMemory = "zdxlist: out of memory";
inline constexpr std::string_view kUnknownOption = "zdxlist: unknown option 'OPTION'";
inline constexpr std::string_view kTooManyArguments = "zdxlist: too many arguments";
inline constexpr std::string_view kUnknownFormat =
    "zdxlist: unknown format 'FORMAT': --format takes list, csv, json or html";
inline constexpr std::string_view kFormatWithoutValue =
    "zdxlist: --format needs a value: --format=list, --format=csv, --format=json or "
    "--format=html";
inline constexpr std::string_view kUnknownSource =
    "zdxlist: unknown form 'FORMAT': --from takes data, list, csv or json";
inline constexpr std::string_view kSourceWithoutValue =
    "zdxlist: --from needs a value: --from=data, --from=list, --from=csv or --from=json";
// Follows each of the six above.
inline constexpr std::string_view kUsage =
    "Usage: zdxlist [--help] [--version] [--from=data|list|csv|json] "
    "[--format=list|csv|json|html] [FILE]";

inline constexpr std::array kAll = {
    kFileError,   kEndedEarly,    kTooManyNodes,       kUnlistableName, kCannotWriteOutput,
    kOutOfMemory, kUnknownOption, kTooManyArguments,   kUnknownFormat,  kFormatWithoutValue,
    kUsage,       kUnknownSource, kSourceWithoutValue,
};

inline constexpr std::string_view kHelp =
    "Usage: zdxlist [--from=data|list|csv|json] [--format=list|csv|json|html] [FILE]\n"
    "Writes the exchange list held in the coverage data file FILE (or in the\n"
    "list, CSV or JSON that --from names) to standard output, in the form\n"
    "that zdxmake compiles back into the same data file, or\n"
    "its nodes as CSV or JSON, or as a coverage map in one HTML page.\n"
    "Without FILE, reads ZDXEXCH.DAT in the current directory, found without\n"
    "regard to letter case; with FILE -, reads standard input.\n"
    "\n"
    "  --from=data    FILE is a data file (the default)\n"
    "  --from=list    FILE is an exchange list, read as zdxmake reads it\n"
    "                 (without FILE, EXCH.LST)\n"
    "  --from=csv     FILE is CSV as zdxlist writes it (without FILE, standard input)\n"
    "  --from=json    FILE is JSON as zdxlist writes it (without FILE, standard input)\n"
    "  --format=list  the exchange list, lines ending CR LF (the default)\n"
    "  --format=csv   one row per exchange: node,dial_type,area_code,exchange,remark\n"
    "  --format=json  an array of nodes: name, dial_type, area_code, exchanges, remark\n"
    "  --format=html  the coverage map, one page: a grid of exchanges per area\n"
    "                 code, the table of nodes and a search box\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Exit status: 0 when written, 1 when FILE cannot be read or listed or\n"
    "standard output written, 2 after an unknown option or a bad argument.\n"
    "See zdxlist(1) for the four forms and every message.\n";

}  // namespace zdx::zdxlist_messages
