// zdxmake: compiles the exchange list EXCH.LST into the coverage data file
// ZDXEXCH.DAT, both in the current directory. Takes no arguments but the
// requests for help and the version; an unknown option is refused, any other
// argument is ignored with a warning.
// The program itself is in zdxmake/make_program.h.
#include "zdxmake/make_program.h"

int main(int argc, char** argv) {
  zdx::ReplaceHooks replaceAsEver;
  return zdx::runZdxmake(argc, argv, replaceAsEver);
}
