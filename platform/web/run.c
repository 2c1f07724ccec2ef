/* The page starts a program here: its main, then exit with what main
   returned, so that a run whose main returns after a wait for the page
   still takes the normal way out (the result files written, the screen
   given back), which the toolchain would otherwise skip. It starts with
   the umask a shell gives (022), not the toolchain's own (0777, which
   would make every new file unreadable). */
#include <stdlib.h>
#include <sys/stat.h>

#include <emscripten.h>

int main(int argc, char* argv[]);

EMSCRIPTEN_KEEPALIVE int page_run(int argc, char* argv[]) {
  umask(022);
  exit(main(argc, argv));
}
