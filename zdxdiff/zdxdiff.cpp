// zdxdiff: what changes from one coverage table to another, each a data
// file or an exchange list. The program itself is in zdxdiff/diff_program.h.
#include "zdxdiff/diff_program.h"

int main(int argc, char** argv) {
  return zdx::runZdxdiff(argc, argv);
}
