// A child for the fatal event tests (files_test.cpp): begins a result
// over result.txt, writes part of it, says so on standard output, and
// then, with "wait", waits until a console control event ends it; with
// "abort", aborts there and then. Its step
// (process::AtSignal) leaves step.txt behind, so the test sees that the
// steps ran.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files.h"
#include "process.h"

namespace {

void Step() {
  HANDLE h = CreateFileW(L"step.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

}  // namespace

int main(int argc, char** argv) {
  process::AtSignal(Step);
  int w = files::Begin("result.txt");
  if (w < 0 || !files::Write(w, "part of a result", 16)) return 3;
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  if (argc > 1 && std::strcmp(argv[1], "abort") == 0) std::abort();
  for (;;) Sleep(INFINITE);
}
