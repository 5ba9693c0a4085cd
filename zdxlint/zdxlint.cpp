// zdxlint: reports where an exchange list does not say what its author
// meant, one finding a line in the form compilers use. The findings and
// every message are ordinary Unix text lines. The program itself is in
// zdxlint/lint_program.h.
#include "zdxlint/lint_program.h"

int main(int argc, char** argv) {
  return zdx::runZdxlint(argc, argv);
}
