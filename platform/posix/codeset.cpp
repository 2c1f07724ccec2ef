// The locale's character set on POSIX: setlocale (LC_CTYPE alone: the
// other categories cost as much again to load), nl_langinfo, and the C
// library's multibyte conversions.
#include "codeset.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <langinfo.h>

namespace codeset {

namespace {

bool IsCLocale() {
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

}  // namespace

bool ReadUtf8(char* name, std::size_t room) {
  std::setlocale(LC_CTYPE, "");
  if (IsCLocale() || std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
  std::snprintf(name, room, "%s", nl_langinfo(CODESET));
  return false;
}

long ByteCharacter(unsigned char b) {
  char in = static_cast<char>(b);
  wchar_t wc = 0;
  std::mbstate_t st{};
  std::size_t n = std::mbrtowc(&wc, &in, 1, &st);
  return n <= 1 ? static_cast<long>(wc) : -1;
}

std::size_t CharacterBytes(char32_t u, char* out, std::size_t room) {
  char mb[MB_LEN_MAX];
  std::mbstate_t st{};
  std::size_t n = std::wcrtomb(mb, static_cast<wchar_t>(u), &st);
  if (n == static_cast<std::size_t>(-1) || n == 0 || n > room) return 0;
  std::memcpy(out, mb, n);
  return n;
}

}  // namespace codeset
