// wordlink2: reads one word a line from the file named first on the
// command line, tries orders of the words laid over each other, and writes
// the shortest joined line it found to "wordlink.txt".
#include <cerrno>

#include "conio.h"
#include "cp866.h"
#include "frame.h"
#include "result.h"
#include "stdstream.h"
#include "textfile.h"
#include "textline.h"
#include "usage.h"
#include "wordlink.h"

namespace wordlink {
namespace {

void ReadWords(const char* Name) {
  dos::FILE* f = textline::Open(Name, "rt");
  Len = 0;
  // The end is tested before each read, so a final line end gives one
  // more word, the empty one.
  while (!dos::feof(f)) {
    if (textline::ReadStr(f, s[Len]) == nullptr && dos::ferror(f)) Error(3, errno);
    Len++;
    if (Len == MAX_WORDS) Error(4);
  }
  textline::Close(f);
}

void WriteResult() {
  dos::FILE* f = OpenResult("wordlink.txt");
  StrLen(Cr);
  dos::fputs(Buf, f);
  FinishResult(f, "wordlink.txt");
}

}  // namespace
}  // namespace wordlink

int main(int argc, char** argv) {
  using namespace wordlink;
  UseSettings(WordlinkSettings);
  if (Answered(argc, argv)) return 0;
  ReadWords(textline::FileName(argc, argv));
  for (std::int16_t i = 0; i < Len; i++) {
    N[i] = static_cast<std::int16_t>(i + 1);
    A[i] = 1;
  }
  Cross();
  WriteResult();
  cprintf("%s", "\r\n Результаты в файле wordlink.txt!"_866);
  dos::fflush_stdin();
  getch();
  Error(0);
}
