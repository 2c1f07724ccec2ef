/* The page starts a program here: its main, then exit with what main
   returned, all inside the program's module, so that the normal way out
   (the result files written, the screen given back) may wait for the page
   as any other step may. */
#include <stdlib.h>

#include <emscripten.h>

int main(int argc, char* argv[]);

EMSCRIPTEN_KEEPALIVE int page_run(int argc, char* argv[]) {
  exit(main(argc, argv));
}
