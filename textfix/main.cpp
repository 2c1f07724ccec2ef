// textfix2 and textfix: read a source and a target line from the file
// named first on the command line and turn the one into the other by a
// greedy series of single-character edits, writing the edit script.
#include <cerrno>
#include <cstring>

#include "conio.h"
#include "edits.h"
#include "frame.h"
#include "processor.h"
#include "stdstream.h"
#include "textfix.h"
#include "textline.h"
#include "usage.h"

namespace textfix {

int Main(const Variant& v, int argc, char* argv[]) {
  UseSettings(SettingsOf(v));
  // The working source grows in place, so Str1 has the search's room.
  char Str1[STRSIZE] = "";
  char Str2[textline::kLineSize] = "";
  if (Answered(argc, argv)) return 0;
  Logo();
  dos::FILE* f = textline::Open(textline::FileName(argc, argv), "rt");
  if (textline::ReadStr(f, Str1) == nullptr || textline::ReadStr(f, Str2) == nullptr) Error(3, dos::ferror(f) ? errno : 0);
  Processor(v, Str1, Str2);
  cprintf("%s", v.ClosingLine);
  dos::fflush_stdin();
  getch();
  Error(std::strcmp(Str1, Str2) == 0 ? 0 : 4);
}

}  // namespace textfix
