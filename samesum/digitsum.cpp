/*
 * Takes decimal digits off the low end: 189 gives 9, 8, then 1, total 18.
 */
#include "digitsum.h"

namespace samesum {

std::int16_t sum(std::int16_t n) {
  std::int16_t s = 0;
  while (n >= 10) {
    s = static_cast<std::int16_t>(s + n % 10);
    n = static_cast<std::int16_t>(n / 10);
  }
  return static_cast<std::int16_t>(s + n);
}

}  // namespace samesum
