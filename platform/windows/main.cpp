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

#include <string>
#include <vector>

int dosclassics_main(int argc, char* argv[]);

namespace {

std::string Utf8(const wchar_t* arg) {
  int n = WideCharToMultiByte(CP_UTF8, 0, arg, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, arg, -1, s.data(), n, nullptr, nullptr);
  s.resize(static_cast<std::size_t>(n - 1));
  return s;
}

// The arguments as UTF-8, for the whole run.
std::vector<std::string> arguments;
std::vector<char*> pointers;

}  // namespace

int wmain(int argc, wchar_t* wargv[]) {
  for (int i = 0; i < argc; ++i) arguments.push_back(Utf8(wargv[i]));
  if (argc >= 2 && (arguments[1] == "/?" || arguments[1] == "-?")) arguments[1] = "--help";
  for (std::string& a : arguments) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  return dosclassics_main(argc, pointers.data());
}
