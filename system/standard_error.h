// The one way a line goes to standard error.
#pragma once

#include <string_view>

#include "system/byte_sink.h"

namespace zdx {

// A line on standard error, ended by LF as Unix text is (not the console's
// CR LF), and flushed at once.
void writeErrorLine(ByteSink& errors, std::string_view line);

}  // namespace zdx
