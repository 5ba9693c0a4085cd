// zdxlist: writes the exchange list that a coverage data file holds, in the
// form that zdxmake compiles back into the same file. The list keeps its CR
// LF line ends; help and messages are ordinary Unix text lines. The program
// itself is in zdxlist/list_program.h.
#include "zdxlist/list_program.h"

int main(int argc, char** argv) {
  return zdx::runZdxlist(argc, argv);
}
