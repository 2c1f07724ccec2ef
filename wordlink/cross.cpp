#include <cstring>

#include "conio.h"
#include "wordlink.h"

std::uint32_t Factorial(int n) {
  if (n < 2) return 1;
  return static_cast<std::uint32_t>(n) * Factorial(n - 1);
}

void Cross() {
  std::uint32_t nf1 = Factorial(Len - 1);
  std::int16_t imin, jmin, b, j;
  std::uint32_t min;
  do {
    j = StrLen(N);
    // Only a shorter line replaces the order: among equals the first stays.
    if (j < CrossLen) {
      CrossLen = j;
      std::memcpy(Cr, N, sizeof Cr[0] * Len);
    }
    cprintf("\r\n%s", Buf);

    imin = 0;
    min = A[0];
    for (std::int16_t i = 1; i < Len; i++)
      if (A[i] < min) {
        min = A[i];
        imin = i;
      }
    jmin = -1;
    for (std::int16_t i = 0; i < Len; i++)
      if (i != imin && (jmin < 0 || A[i] < min)) {
        min = A[i];
        jmin = i;
      }

    A[imin]++;
    if (jmin >= 0) {  // a single word has nothing to swap with
      A[jmin]++;
      b = N[imin];
      N[imin] = N[jmin];
      N[jmin] = b;
    }

    j = 0;
    for (std::int16_t i = 0; i < Len; i++)
      if (A[i] <= nf1) j = 1;
  } while (j);
}
