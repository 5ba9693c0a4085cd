/*
 * Sends the line, its LF and a flush through the sink.
 */
#include "system/standard_error.h"

namespace zdx {

void writeErrorLine(ByteSink& errors, std::string_view line) {
  errors.write(line);
  errors.write("\n");
  errors.flush();
}

}  // namespace zdx
