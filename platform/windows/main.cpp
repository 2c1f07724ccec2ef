// The programs' entry on Windows: the command line in UTF-16 (wmain),
// handed to the program's main as UTF-8, the form every name takes inside
// the programs and the files layer opens with the system's wide calls. A
// name with letters outside the ANSI code page so reaches its file whole.
// Each program's main is compiled under the name dosclassics_main
// (cmake/windows-package.cmake).
//
// "/?" and "-?" as the first argument ask for the usage, as Windows'
// own commands take them: they reach the program as "--help". No file
// can be named so on Windows ('?' is not allowed in a name), so neither
// stands for an input file.
#include <windows.h>

#include <cstdlib>
#include <cstring>

int dosclassics_main(int argc, char* argv[]);

namespace {

char* Utf8(const wchar_t* arg) {
  int n = WideCharToMultiByte(CP_UTF8, 0, arg, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return nullptr;
  auto* s = static_cast<char*>(std::malloc(static_cast<std::size_t>(n)));
  if (s != nullptr) WideCharToMultiByte(CP_UTF8, 0, arg, -1, s, n, nullptr, nullptr);
  return s;
}

}  // namespace

int wmain(int argc, wchar_t* wargv[]) {
  auto** argv = static_cast<char**>(std::calloc(static_cast<std::size_t>(argc) + 1, sizeof(char*)));
  if (argv == nullptr) return 2;
  for (int i = 0; i < argc; ++i) {
    argv[i] = Utf8(wargv[i]);
    if (argv[i] == nullptr) return 2;
  }
  if (argc >= 2 && (std::strcmp(argv[1], "/?") == 0 || std::strcmp(argv[1], "-?") == 0)) {
    static char help[] = "--help";
    argv[1] = help;
  }
  return dosclassics_main(argc, argv);
}
