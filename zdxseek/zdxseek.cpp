// zdxseek: loads the coverage data file and answers, for typed area codes and
// exchanges, which nodes reach them and how to dial; or, given telephone
// numbers (or "-" for those of standard input), answers them for scripts
// without the dialogue.
// The program itself is in zdxseek/seek_program.h.
#include "zdxseek/seek_program.h"

int main(int argc, char** argv) {
  return zdx::runZdxseek(argc, argv);
}
