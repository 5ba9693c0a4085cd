/*
 * Reads descriptor 0 through readWithWait, so a short count means the end.
 */
#include "system/standard_input.h"

#include <unistd.h>

#include "system/ready_wait.h"

namespace zdx {

std::size_t StandardInput::read(char* buffer, std::size_t size) {
  return readWithWait(files_, STDIN_FILENO, buffer, size, name_);
}

}  // namespace zdx
