// Every line zdxseek ends with, as its manual page quotes it.
#pragma once

#include <array>
#include <string_view>

namespace zdx::zdxseek_messages {

inline constexpr std::string_view kProgram = "zdxseek";
inline constexpr std::string_view kReads = "ZDXEXCH.DAT";
inline constexpr std::string_view kTitle =
    "** ZDXSEEK: Check phone exchanges for accessibility via PC-Pursuit **";

inline constexpr std::string_view kLoading = "Loading data file......please wait";
// With --data, its FILE as given stands for kReads.
inline constexpr std::string_view kCannotOpen = "Cannot open file 'ZDXEXCH.DAT'";
inline constexpr std::string_view kEndedEarly = "Premature end of input file.  Program aborts.";
inline constexpr std::string_view kTooManyNodes = "Too many nodes in input file.  Program aborts.";
inline constexpr std::string_view kUnspecified = "Unspecified error.  Program aborts.";
inline constexpr std::string_view kBreak = "*Break*";
inline constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
inline constexpr std::string_view kNormalEnd = "Normal termination";
// On standard error, alone: saying more could need memory too.
inline constexpr std::string_view kOutOfMemory = "zdxseek: out of memory";
// On standard error, after any end, when standard output could not be
// written; as coverage/command_line.h's cannotWriteOutput("zdxseek").
inline constexpr std::string_view kCannotWriteOutput = "zdxseek: cannot write standard output";
// On standard error, after kUnspecified when the data file cannot be read:
// the file's name as found and the system's reason ("Input/output error").
inline constexpr std::string_view kFileError = "zdxseek: FILE: REASON";
inline constexpr std::string_view kFileErrorPlaceholder = "FILE: REASON";
// On standard error, after kEndedEarly and kTooManyNodes: the data file's name
// as found.
inline constexpr std::string_view kEndsBeforeLastNode = "zdxseek: FILE ends before its last node";
inline constexpr std::string_view kHoldsTooManyNodes = "zdxseek: FILE holds more than 76 nodes";
inline constexpr std::string_view kFilePlaceholder = "FILE";
// On standard error, after kUnspecified in the dialogue: a typed area code or
// exchange as typed ('TEXT', quoted), or the input's end.
inline constexpr std::string_view kTypedOutOfRange =
    "zdxseek: 'TEXT' is no number from -32768 to 32767";
inline constexpr std::string_view kTypedNoNumber = "zdxseek: 'TEXT' is no valid number";
inline constexpr std::string_view kTextPlaceholder = "'TEXT'";
inline constexpr std::string_view kInputEnded = "zdxseek: standard input ended inside a line";
// REASON is the system's word for the error ("Bad file descriptor").
inline constexpr std::string_view kCannotReadInput = "zdxseek: cannot read standard input: REASON";
inline constexpr std::string_view kReasonPlaceholder = "REASON";
// The end table's stand-in for a line that the Failure's detail holds whole
// (kTypedOutOfRange, kTypedNoNumber, kInputEnded, kCannotReadInput,
// kCannotWriteOutput).
inline constexpr std::string_view kCause = "CAUSE";

// On standard error while answering numbers: a NUMBER operand, or a line of
// standard input after its number, quoted as it stands ('TEXT').
inline constexpr std::string_view kNoTelephoneNumber =
    "zdxseek: 'TEXT' is no telephone number (an area code and an exchange, such as 415-392 or "
    "415-392-1234)";
inline constexpr std::string_view kNoTelephoneNumberOnLine =
    "zdxseek: -:LINE: 'TEXT' is no telephone number (an area code and an exchange, such as "
    "415-392 or 415-392-1234)";
inline constexpr std::string_view kLinePlaceholder = "LINE";
// On standard error, each followed by kUsage. FORMAT is what follows
// "--format=", as given.
inline constexpr std::string_view kFormatWithoutNumber =
    "zdxseek: --format needs a NUMBER to answer, or - for standard input";
inline constexpr std::string_view kUnknownFormat =
    "zdxseek: unknown format 'FORMAT': --format takes text, csv or json";
inline constexpr std::string_view kFormatWithoutValue =
    "zdxseek: --format needs a value: --format=text, --format=csv or --format=json";
inline constexpr std::string_view kFormatNotBuilt =
    "zdxseek: --format=json is not built in: it needs nlohmann/json at build time";
inline constexpr std::string_view kFormatPlaceholder = "FORMAT";
inline constexpr std::string_view kDataWithoutValue =
    "zdxseek: --data needs a value: -d FILE or --data=FILE";
// The NUMBER operand that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

// On standard error after an unknown option, whose line is
// coverage/command_line.h's unknownOptionError("zdxseek", OPTION), and after
// a wrong --format.
inline constexpr std::string_view kUsage =
    "Usage: zdxseek [--help] [--version] [--data=FILE] [--format=text|csv|json] [NUMBER... | -]";

inline constexpr std::array kAll = {
    kLoading,
    kCannotOpen,
    kEndedEarly,
    kTooManyNodes,
    kUnspecified,
    kBreak,
    kHitAnyKey,
    kNormalEnd,
    kCannotWriteOutput,
    kOutOfMemory,
    kFileError,
    kEndsBeforeLastNode,
    kHoldsTooManyNodes,
    kTypedOutOfRange,
    kTypedNoNumber,
    kInputEnded,
    kCannotReadInput,
    kUsage,
    kNoTelephoneNumber,
    kNoTelephoneNumberOnLine,
    kFormatWithoutNumber,
    kUnknownFormat,
    kFormatWithoutValue,
    kFormatNotBuilt,
    kDataWithoutValue,
};

inline constexpr std::string_view kHelp =
    "Usage: zdxseek [--data=FILE]\n"
    "       zdxseek [--data=FILE] [--format=text|csv|json] NUMBER...\n"
    "       zdxseek [--data=FILE] [--format=text|csv|json] -\n"
    "Loads the coverage data file ZDXEXCH.DAT in the current directory (found\n"
    "without regard to letter case), then asks for an area code and for\n"
    "exchanges in it, and answers each exchange with every node that reaches it\n"
    "and how to dial it. An empty exchange asks for the next area code; an empty\n"
    "area code ends the program. Reads the keyboard, or lines from a pipe;\n"
    "writes no file.\n"
    "\n"
    "With NUMBERs, or - for numbers on standard input one a line, zdxseek\n"
    "answers each with the nodes that reach it and how to dial, and ends. A\n"
    "NUMBER is an area code and an exchange, optionally with the last four\n"
    "digits: 415-392, \"(415) 392-1234\", 415.392.1234, 4153921234,\n"
    "\"+1 415 392 1234\".\n"
    "\n"
    "  -d, --data=FILE  load FILE, as given, instead of ZDXEXCH.DAT\n"
    "  --format=F       answer as text (the default, one line a number), csv\n"
    "                   (one row a node) or json (one object a number, JSON Lines)\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status of the dialogue: 0 after \"Normal termination\", 130 after\n"
    "Ctrl-C, 2 after an unknown option, 1 after any other end. Answering: 0 when\n"
    "some node reaches every number, 1 when one is reached by none, 2 when one\n"
    "is no number, the data file cannot be loaded or an option is wrong.\n"
    "See zdxseek(1) for the keys and every message.\n";

}  // namespace zdx::zdxseek_messages
