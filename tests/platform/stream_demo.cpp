// Runs standard-stream operations named by its arguments and prints what
// each returned, for the stream tests:
//   n  scanint      c  getchar      f  fflush_stdin      k  getkey
//   p  print Cyrillic and control bytes through standard output
//   d  the same through the direct console
//   q  quiet from now on
#include <cstring>

#include "conio.h"
#include "cp866.h"
#include "output.h"
#include "stdstream.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    switch (argv[i][0]) {
      case 'n': {
        std::int32_t v = -999;
        int r = dos::scanint(&v);
        dos::printf("[n %d %d]", r, static_cast<int>(v));
        break;
      }
      case 'c':
        dos::printf("[c %d]", dos::getchar());
        break;
      case 'f':
        dos::fflush_stdin();
        dos::printf("[f]");
        break;
      case 'k':
        dos::printf("[k %d]", dos::getkey());
        break;
      case 'p':
        dos::printf("%s", "\n дом \x1b[2J\x07 ОК\n"_866);
        break;
      case 'd':
        cprintf("%s", "\r\n дом \x1b[2J\x07 ОК\r\n"_866);
        break;
      case 'q':
        output::Quiet();
        break;
    }
  }
  return 0;
}
