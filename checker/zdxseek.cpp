// zdxseek: loads the coverage data file and answers, for typed area codes and
// exchanges, which nodes reach them and how to dial. Takes no arguments but
// the requests for help and the version; an unknown option is refused, any
// other argument is ignored with a warning.
// The program itself is in checker/seek_program.h.
#include "checker/seek_program.h"

int main(int argc, char** argv) {
  return zdx::runZdxseek(argc, argv);
}
