// The edit search on a source and a target given as its two arguments,
// which may be longer than an input file's lines can be. Writes the
// program's result file and transcript; status 0 when the working source
// reached the target, 4 when not, 1 for unusable arguments.
#include <cstring>

#include "edits.h"
#include "process.h"
#include "processor.h"

int main(int argc, char* argv[]) {
  static char s1[STRSIZE];
  UseSettings(TextfixSettings);
  if (argc != 3 || std::strlen(argv[1]) > MAXLEN || std::strlen(argv[2]) >= STRSIZE) return 1;
  std::strcpy(s1, argv[1]);
  Processor(s1, argv[2]);
  process::Exit(std::strcmp(s1, argv[2]) == 0 ? 0 : 4);
}
