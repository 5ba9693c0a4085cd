// Writes to standard output the data file of a coverage-like random table:
//   random_data_file SEED NODES AREA_CODES
// for the tests outside C++ (the browser tests).
#include <unistd.h>

#include <random>
#include <string>

#include "coverage/coverage_file.h"
#include "system/byte_sink.h"
#include "tests/support/random_table.h"

int main(int argc, char** argv) {
  if (argc != 4)
    return 2;
  std::mt19937 rng(static_cast<std::mt19937::result_type>(std::stoul(argv[1])));
  const zdx::NodeTable table =
      zdx::testing::coverageLikeTable(rng, std::stoi(argv[2]), std::stoi(argv[3]));
  return zdx::writeAll(STDOUT_FILENO, zdx::encodeCoverageFile(table)) ? 0 : 1;
}
