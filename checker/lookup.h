// The dialogue of the exchange checker: area codes and exchanges asked for,
// each exchange answered with every node that reaches it, or with "No".
#pragma once

#include <cstdint>
#include <string_view>

#include "checker/line_input.h"
#include "coverage/console.h"
#include "coverage/node_table.h"

namespace zdx {

inline constexpr std::int16_t kFirstAreaCode = 201;
inline constexpr std::int16_t kLastAreaCode = 919;

// Runs until an empty area code and returns the exit status. A typed number
// that does not convert throws Failure; Ctrl-C throws BreakRequested.
int runLookup(const NodeTable& table, Console& console, LineInput& input);

// One result line: "Yes," for the first node of an exchange, " and" after it,
// then the node name and its dialling form.
void printNodeLine(Console& console, const NodeRecord& record, std::string_view areaCodeText,
                   bool firstLine);

void ringBell(Console& console);

}  // namespace zdx
