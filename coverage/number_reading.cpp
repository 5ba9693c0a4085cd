#include "coverage/number_reading.h"

#include <cmath>

#include "coverage/failure.h"

namespace zdx {

double parseNumber(std::string_view text) {
  (void)text;
  return 0;  // TODO
}

std::int16_t roundToInt16(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) throw Failure(FailureKind::kBadNumber);
  return static_cast<std::int16_t>(rounded);
}

}  // namespace zdx
