// The details of the failures the list's reading throws, whole lines that
// name the list as found (FILE), a place in it (LINE, COLUMN), the field as
// it stands ('TEXT', quoted) and why (WHY). A program puts its own name
// before them; zdxlint says the same reasons in its findings.
#pragma once

#include <string_view>

namespace zdx::list_messages {

inline constexpr std::string_view kFilePlaceholder = "FILE";
inline constexpr std::string_view kLinePlaceholder = "LINE";
inline constexpr std::string_view kColumnPlaceholder = "COLUMN";
inline constexpr std::string_view kTextPlaceholder = "'TEXT'";
inline constexpr std::string_view kWhyPlaceholder = "WHY";
// A node by its name, quoted, and the line of its header: node 'NAME' (line M).
inline constexpr std::string_view kNodePlaceholder = "NODE";

// Failure(kBadNumber): the field that starts at LINE and COLUMN, and one of
// the two reasons.
inline constexpr std::string_view kBadField = "FILE:LINE:COLUMN: 'TEXT' WHY";
inline constexpr std::string_view kNumberTooLarge = "does not fit 16 bits";
inline constexpr std::string_view kNoValidNumber = "is no valid number";

// Failure(kUnexpectedEnd): LINE the list's last line.
inline constexpr std::string_view kListEnd = "FILE:LINE: WHY";
inline constexpr std::string_view kFieldDue = "the list ends where a field of NODE is due";

}  // namespace zdx::list_messages
