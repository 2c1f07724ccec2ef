#include "textline.h"

#include <cstring>

#include "frame.h"

dos::FILE* Open(const char* Name, const char* Mode) {
  dos::FILE* f = dos::fopen(Name, Mode);
  if (f == nullptr) Error(2);
  return f;
}

std::int16_t Close(dos::FILE* f) { return dos::fclose(f) == 0 ? 0 : EOF; }

char* ReadStr(dos::FILE* f, char* Str) {
  char* result = dos::fgets(Str, kLineSize, f);
  if (dos::ferror(f)) result = nullptr;
  for (int i = static_cast<int>(std::strlen(Str)) - 1; i >= 0 && (Str[i] == '\n' || Str[i] == '\r'); i--)
    Str[i] = '\0';
  return result;
}

std::int16_t WriteStr(dos::FILE* f, const char* Str) {
  std::int16_t result = static_cast<std::int16_t>(dos::fputs(Str, f));
  dos::fputs("\n", f);
  return result;
}
