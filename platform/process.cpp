#include "process.h"

#include <cstdlib>

#include "console_out.h"
#include "display.h"
#include "textfile.h"

namespace process {

namespace {

void Cleanup() {
  dos::fcloseall();
  display::End();
  console_out::Flush();
}

}  // namespace

void EnsureCleanup() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(Cleanup);
  }
}

void Exit(int status) {
  EnsureCleanup();
  std::exit(status);
}

}  // namespace process
