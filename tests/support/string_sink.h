// ByteSinks for tests, fuzzing and benchmarks: one that collects everything
// written, and one that takes nothing, as /dev/full.
#pragma once

#include <string>
#include <string_view>

#include "system/console.h"

namespace zdx {

class StringSink : public ByteSink {
 public:
  void flush() override {}
  const std::string& bytes() const { return bytes_; }

 private:
  void overflow(std::string_view bytes) override { bytes_.append(bytes); }

  std::string bytes_;
};

class LostSink : public ByteSink {
 public:
  void flush() override {}
  bool lost() const override { return true; }

 private:
  void overflow(std::string_view) override {}
};

}  // namespace zdx
