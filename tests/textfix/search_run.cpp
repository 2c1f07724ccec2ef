// The edit search of the variant named first (textfix2 or textfix) on a
// source and a target given as the next two arguments, which may be longer
// than an input file's lines can be. Writes the program's result file and
// transcript; status 0 when the working source reached the target, 4 when
// not, 1 for unusable arguments.
#include <cstring>
#include <initializer_list>

#include "edits.h"
#include "process.h"
#include "processor.h"

int main(int argc, char* argv[]) {
  static char s1[textfix::STRSIZE];
  if (argc != 4 || std::strlen(argv[2]) > textfix::MAXLEN || std::strlen(argv[3]) >= textfix::STRSIZE) return 1;
  const textfix::Variant* v = nullptr;
  for (const textfix::Variant* known : {&textfix::kTextfix2, &textfix::kTextfix})
    if (std::strcmp(argv[1], known->Own.Name) == 0) v = known;
  if (v == nullptr) return 1;
  UseSettings(textfix::SettingsOf(*v));
  std::strcpy(s1, argv[2]);
  textfix::Processor(*v, s1, argv[3]);
  process::Exit(std::strcmp(s1, argv[3]) == 0 ? 0 : 4);
}
