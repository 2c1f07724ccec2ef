#include "textline.h"

#include <cerrno>
#include <cstring>

#include "error.h"
#include "files.h"
#include "usage.h"

namespace textline {

const char* FileName(int argc, char** argv) {
  bool Operand = EndOfOptions(argc, argv);
  if (argc < 2) Error(1);
  const char* Name = argv[1];
  Concerning(Name);
  if (Operand) return Name;
  if (Name[0] == '?') Error(1);
  // "/?" and "/h" are switches under DOS; "/home/u/x.txt", with a second
  // slash, can only be a path, and a missing one fails to open.
  bool Switch = Name[0] == '/' && std::strchr(Name + 1, '/') == nullptr;
  if (Switch && !files::Exists(Name, true) && (errno == ENOENT || errno == ENOTDIR)) Error(1);  // a usage error
  return Name;
}

dos::FILE* Open(const char* Name, const char* Mode) {
  dos::FILE* f = dos::fopen(Name, Mode);
  if (f == nullptr) {
    Concerning(Name);
    Error(2, errno);
  }
  return f;
}

std::int16_t Close(dos::FILE* f) { return dos::fclose(f) == 0 ? 0 : EOF; }

char* ReadStr(dos::FILE* f, char* Str) {
  char* result = dos::fgets(Str, kLineSize, f);
  if (dos::ferror(f)) result = nullptr;
  // Runs even after fgets gave NULL, so Str must hold a terminated string before the first call.
  for (int i = static_cast<int>(std::strlen(Str)) - 1; i >= 0 && (Str[i] == '\n' || Str[i] == '\r'); i--)
    Str[i] = '\0';
  return result;
}

std::int16_t WriteStr(dos::FILE* f, const char* Str) {
  std::int16_t result = static_cast<std::int16_t>(dos::fputs(Str, f));
  dos::fputs("\n", f);
  return result;
}

}  // namespace textline
