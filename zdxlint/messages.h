// Every line zdxlint writes to standard error, as its manual page quotes it,
// and its help. The findings themselves are formatted by formatDiagnostic.
#pragma once

#include <array>
#include <string_view>

namespace zdx::zdxlint_messages {

inline constexpr std::string_view kProgram = "zdxlint";

// The FILE argument that stands for standard input, and its name in the
// findings.
inline constexpr std::string_view kStandardInput = "-";
inline constexpr std::string_view kStandardInputName = "<stdin>";

// FILE is the list's name as given, or as found without regard to case.
inline constexpr std::string_view kFilePlaceholder = "FILE";
// OPTION is the argument as given.
inline constexpr std::string_view kOptionPlaceholder = "OPTION";

// A list that cannot be opened or read: the system's reason ("No such file
// or directory").
inline constexpr std::string_view kFileError = "zdxlint: FILE: REASON";
inline constexpr std::string_view kFileErrorPlaceholder = "FILE: REASON";
// As coverage/command_line.h's cannotWriteOutput("zdxlint").
// Alone: nothing else is said, as saying it could need memory too.
inline constexpr std::string_view kOutOfMemory = "zdxlint: out of memory";
inline constexpr std::string_view kCannotWriteOutput = "zdxlint: cannot write standard output";
inline constexpr std::string_view kUnknownOption = "zdxlint: unknown option 'OPTION'";
inline constexpr std::string_view kTooManyArguments = "zdxlint: too many arguments";
// --fix rewrites a file: standard input has none.
inline constexpr std::string_view kFixStandardInput =
    "zdxlint: --fix cannot rewrite standard input; use --diff";
// The rewrite failed: the list's name and the system's reason; the list is
// as it was.
inline constexpr std::string_view kCannotWrite = "zdxlint: cannot write FILE: REASON";
// Follows each of the two above.
inline constexpr std::string_view kUsage = "Usage: zdxlint [OPTIONS] [FILE]";

// The last line of a run that read the whole list; each upper-case word
// stands for a count and its noun ("1 warning", "0 errors", "13 nodes").
inline constexpr std::string_view kSummary = "zdxlint: WARNINGS, ERRORS in NODES";
// With --pedantic, which counts the notes too.
inline constexpr std::string_view kPedanticSummary = "zdxlint: NOTES, WARNINGS, ERRORS in NODES";
inline constexpr std::string_view kNotesPlaceholder = "NOTES";
inline constexpr std::string_view kWarningsPlaceholder = "WARNINGS";
inline constexpr std::string_view kErrorsPlaceholder = "ERRORS";
inline constexpr std::string_view kNodesPlaceholder = "NODES";
// The last line of --fix: the fixes made, the findings printed after them
// and the errors among them ("7 fixed, 2 remain (0 errors)").
inline constexpr std::string_view kFixSummary = "zdxlint: FIXES fixed, REMAIN remain (ERRORS)";
inline constexpr std::string_view kFixesPlaceholder = "FIXES";
inline constexpr std::string_view kRemainPlaceholder = "REMAIN";
// The nouns counted, in the singular; more than one (or none) adds an s.
inline constexpr std::string_view kNote = "note";
inline constexpr std::string_view kWarning = "warning";
inline constexpr std::string_view kError = "error";
inline constexpr std::string_view kNode = "node";

inline constexpr std::array kAll = {
    kFileError, kOutOfMemory,     kCannotWriteOutput, kUnknownOption, kTooManyArguments, kUsage,
    kSummary,   kPedanticSummary, kFixStandardInput,  kCannotWrite,   kFixSummary,
};

inline constexpr std::string_view kHelp =
    "Usage: zdxlint [OPTIONS] [FILE]\n"
    "Reads the exchange list FILE as zdxmake reads it and reports, one line\n"
    "each, where the data file that zdxmake writes from it differs from what\n"
    "the list appears to say, and where zdxmake fails on it. Without FILE,\n"
    "reads EXCH.LST in the current directory, found without regard to letter\n"
    "case; - reads standard input. The findings go to standard output, their\n"
    "count to standard error. zdxlint writes no file but with --fix.\n"
    "\n"
    "  --pedantic      report notes too: forms that read as meant but may surprise\n"
    "  -q, --quiet     report errors only, and no count\n"
    "  --fix           rewrite FILE with every safe fix made, then report the rest\n"
    "  --diff          print the fixes as a unified diff and write nothing\n"
    "  --unsafe-fixes  with --fix or --diff, make the fixes that guess too\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Exit status: 0 when nothing is reported, 1 when something is (with --diff,\n"
    "when the fixes change the list), 2 when the list cannot be read or\n"
    "rewritten or an option is unknown.\n"
    "See zdxlint(1) for the form of a finding and every message.\n";

}  // namespace zdx::zdxlint_messages
