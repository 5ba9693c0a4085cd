// A file of the source tree, read whole: the example list, the fixtures, the
// README. The test target defines ZDX_SOURCE_DIR.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace zdx::testing {

inline std::string sourceFile(const std::string& relative) {
  std::ifstream in(std::string(ZDX_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace zdx::testing
