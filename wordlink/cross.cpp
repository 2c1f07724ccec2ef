// The order search. A pass whose order was met before shows the line
// remembered for it instead of joining it anew; the plain twin is
// reference::PlainCross (tests/reference/crossword.h), every pass joined:
// PlainSearch.* (tests/wordlink/plain_test.cpp) holds the built program's
// transcript and result to it, fuzz/wordlink_fuzz.cpp and
// tests/wordlink/crossword_test.cpp hold the search to the model.
#include <cstring>

#include "conio.h"
#include "wordlink.h"

std::uint32_t Factorial(int n) {
  if (n < 2) return 1;
  return static_cast<std::uint32_t>(n) * Factorial(n - 1);
}

namespace {

// The scheme's orders repeat with a short period (10 words: 10 orders in
// 1.8 million passes), and a line depends on its order alone. So each
// line joined is remembered with its order, and when the remembered orders
// come round again, in the same turn, a pass whose order is the next one
// remembered shows that line instead of joining it anew. Any other order
// is joined by StrLen as always.
constexpr int kRemembered = 512;
constexpr std::size_t kLineStore = 1 << 20;
struct Remembered {
  const char* line;  // after the "\r\n" that leads it on the console
  std::int16_t len;
  std::int16_t order[MAX_WORDS];
};
Remembered Seen[kRemembered];
int SeenCount = 0;
int Expected = 0;  // the remembered order the next pass should have
char LineStore[kLineStore];
std::size_t StoreUsed = 0;

bool IsExpected() {
  return Expected < SeenCount && std::memcmp(Seen[Expected].order, N, sizeof N[0] * Len) == 0;
}

// The line of the order in N, and its length in j.
const char* JoinedLine(std::int16_t& j) {
  if (IsExpected()) {
    const Remembered& r = Seen[Expected];
    Expected = Expected + 1 == SeenCount ? 0 : Expected + 1;
    j = r.len;
    return r.line;
  }
  j = StrLen(N);
  Expected = 0;
  std::size_t need = static_cast<std::size_t>(j) + 3;
  if (SeenCount < kRemembered && need <= kLineStore - StoreUsed) {
    Remembered& r = Seen[SeenCount++];
    std::memcpy(r.order, N, sizeof N[0] * Len);
    LineStore[StoreUsed] = '\r';
    LineStore[StoreUsed + 1] = '\n';
    r.line = LineStore + StoreUsed + 2;
    r.len = j;
    std::memcpy(LineStore + StoreUsed + 2, Buf, need - 2);
    StoreUsed += need;
  }
  return Buf;
}

}  // namespace

void Cross() {
  SeenCount = 0;
  Expected = 0;
  StoreUsed = 0;
  const char* line = Buf;
  std::int16_t linelen = 0;
  std::uint32_t nf1 = Factorial(Len - 1);
  std::int16_t imin, jmin, b, j;
  std::uint32_t min;
  do {
    line = JoinedLine(linelen);
    j = linelen;
    // Only a shorter line replaces the order: among equals the first stays.
    if (j < CrossLen) {
      CrossLen = j;
      std::memcpy(Cr, N, sizeof Cr[0] * Len);
    }
    // As cprintf("\r\n%s", line), without the formatter, once a pass.
    if (line == Buf) {
      cputn("\r\n", 2);
      cputn(line, j);
    } else {
      cputn(line - 2, j + 2);
    }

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
  // Buf holds the last pass's line, as if every line had been joined.
  if (line != Buf) std::memcpy(Buf, line, static_cast<std::size_t>(linelen) + 1);
}
