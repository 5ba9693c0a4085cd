// The dialogue of the exchange checker.
#pragma once

#include "checker/line_input.h"
#include "coverage/console.h"
#include "coverage/node_table.h"

namespace zdx {
}  // namespace zdx
