// Every line zdxdiff writes to standard error, as its manual page quotes it.
#pragma once

#include <array>
#include <string_view>

namespace zdx::zdxdiff_messages {

inline constexpr std::string_view kProgram = "zdxdiff";

// The FILE argument that stands for standard input, and its name in the
// lines below.
inline constexpr std::string_view kStandardInput = "-";
inline constexpr std::string_view kStandardInputName = "<stdin>";

// DETAIL is the cause as the reading gives it: "FILE: REASON" for a file
// that cannot be read, "FILE:LINE:COLUMN: ..." where zdxmake would fail on
// a list, "FILE: holds no complete node".
inline constexpr std::string_view kDetailPlaceholder = "DETAIL";
// OPTION is the argument as given; FORMAT what follows "--format=".
inline constexpr std::string_view kOptionPlaceholder = "OPTION";
inline constexpr std::string_view kFormatPlaceholder = "FORMAT";

inline constexpr std::string_view kFileTrouble = "zdxdiff: DETAIL";
// As coverage/command_line.h's cannotWriteOutput("zdxdiff").
inline constexpr std::string_view kCannotWriteOutput = "zdxdiff: cannot write standard output";
// Alone: nothing else is said, as saying it could need memory too.
inline constexpr std::string_view kOutOfMemory = "zdxdiff: out of memory";
inline constexpr std::string_view kUnknownOption = "zdxdiff: unknown option 'OPTION'";
inline constexpr std::string_view kNotTwoFiles = "zdxdiff: it takes two files, OLD and NEW";
inline constexpr std::string_view kUnknownFormat =
    "zdxdiff: unknown format 'FORMAT': --format takes text, csv or json";
inline constexpr std::string_view kFormatWithoutValue =
    "zdxdiff: --format needs a value: --format=text, --format=csv or --format=json";
// Follows each of the four above.
inline constexpr std::string_view kUsage =
    "Usage: zdxdiff [--help] [--version] [--format=text|csv|json] OLD NEW";

inline constexpr std::array kAll = {
    kFileTrouble, kCannotWriteOutput, kOutOfMemory,        kUnknownOption,
    kNotTwoFiles, kUnknownFormat,     kFormatWithoutValue, kUsage,
};

inline constexpr std::string_view kHelp =
    "Usage: zdxdiff [--format=text|csv|json] OLD NEW\n"
    "Compares two coverage tables and writes what changes from OLD to NEW:\n"
    "the nodes added and removed, the dial types and area codes changed, and\n"
    "the exchanges each node gains and loses, as ranges (+392-399 -220).\n"
    "Each file is a data file or an exchange list, read as zdxmake reads it;\n"
    "FILE - is standard input. Nodes are matched by name, in order among\n"
    "nodes of the same name. The same coverage prints nothing.\n"
    "\n"
    "  --format=text  one line per change and a summary (the default)\n"
    "  --format=csv   one row per change: node,change,area_code,old,new,exchanges\n"
    "  --format=json  one object per change (JSON Lines)\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Exit status: 0 when the coverage is the same, 1 when it differs, 2 when\n"
    "a file cannot be read, a list would not compile, or after a bad argument.\n"
    "See zdxdiff(1) for every message.\n";

}  // namespace zdx::zdxdiff_messages
