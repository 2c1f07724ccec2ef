#include "edits.h"

#include <cstring>

namespace textfix {

char* delchar(char* s, std::int16_t n) {
  std::int16_t l = static_cast<std::int16_t>(std::strlen(s));
  for (std::int16_t i = n; i < l - 1; i++) s[i] = s[i + 1];
  // For n at or past the end nothing moved: this cuts off the last
  // character, which the DEL prefix tail relies on.
  s[l - 1] = '\0';
  return s;
}

char* inschar(char* s, std::int16_t n, char c) {
  std::int16_t l = static_cast<std::int16_t>(std::strlen(s));
  s[l + 1] = '\0';
  for (std::int16_t i = l; i > n; i--) s[i] = s[i - 1];
  s[n] = c;
  return s;
}

}  // namespace textfix
