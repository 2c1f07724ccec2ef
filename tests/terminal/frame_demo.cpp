// A small framed program for the terminal tests: the frame, a line with
// Cyrillic letters and control bytes, a long run that wraps and scrolls,
// then the closing message. With an argument "stdout" it also writes
// through standard output, which shares the screen's cursor.
#include <cstring>

#include "conio.h"
#include "cp866.h"
#include "frame.h"
#include "settings.h"
#include "stdstream.h"

namespace {

const Message Msg[] = {{"ОК"_866}, {"Usage"}, {"File open error"}};

}  // namespace

int main(int argc, char** argv) {
  UseSettings({.Msg = Msg,
               .StatusText = "String Processor. Needs DOS mode with cyrillic symbols for normal working",
               .ErrorIn = ErrorForm::kWindow});
  Logo();
  cprintf("%s", "дом -> мост\r\n"_866);
  cprintf("esc:\x1b[2J bel:\x07 nul-free\r\n");
  if (argc > 1 && std::strcmp(argv[1], "stdout") == 0) dos::printf("\nfrom stdout");
  if (argc > 1 && std::strcmp(argv[1], "long") == 0)
    for (int i = 0; i < 100000; i++) cprintf("\r\nline %d", i);
  cprintf("\r\nwaiting");
  getch();
  Error(0);
}
