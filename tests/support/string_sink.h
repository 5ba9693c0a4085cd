// A ByteSink that collects everything written; for tests, fuzzing and
// benchmarks.
#pragma once

#include <string>
#include <string_view>

#include "coverage/console.h"

namespace zdx {

class StringSink : public ByteSink {
 public:
  void flush() override {}
  const std::string& bytes() const { return bytes_; }

 private:
  void overflow(std::string_view bytes) override { bytes_.append(bytes); }

  std::string bytes_;
};

}  // namespace zdx
