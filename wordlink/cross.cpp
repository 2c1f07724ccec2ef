// The order search. Its first turn of orders is made pass by pass and
// kept, and the turns after it are shown from what was kept (see Turn).
// The plain twin is reference::PlainCross (tests/reference/crossword.h),
// every pass joined and scanned: CrossState.* and PlainSearch.* in
// tests/wordlink/plain_test.cpp hold the two to the same console output
// and the same N, A, Cr, CrossLen and Buf; tests/wordlink/crossword_test.cpp
// and fuzz/wordlink_fuzz.cpp hold the search to the model.
#include <cstring>

#include "conio.h"
#include "wordlink.h"

namespace wordlink {

std::uint32_t Factorial(int n) {
  if (n < 2) return 1;
  return static_cast<std::uint32_t>(n) * Factorial(n - 1);
}

namespace {

// The scheme compares the counters only with each other, so once its
// passes bring N back to the order they started from with every counter
// raised by the same amount, the passes after that repeat them: the same
// swaps, the same lines, each counter again raised by that amount a turn,
// until the least counter passes nf1. The first turn is made pass by pass
// and kept: each pass's swap, the least counter after it and the end of
// its line in Shown, the turn's console output as one block. The turns
// after it then need neither a scan nor a join: the block goes out again
// as often as whole turns fit, and the pass on which the search ends
// follows from the least counters kept.
constexpr int kTurnPasses = 9000;  // the longest turn, of 33 words, has 8976
constexpr std::size_t kShownBytes = 1 << 20;

struct Pass {
  std::int16_t imin, jmin;
  std::uint32_t least;  // the least counter after the pass
  std::size_t end;      // where its line ends in Shown
};

// The first turn of a search, as it is made.
struct CrossState {
  Pass Turn[kTurnPasses];
  char Shown[kShownBytes];  // "\r\n" and the line of every pass of the turn
  std::int16_t N0[kListRows];   // N and A where the turn started
  std::uint32_t A0[kListRows];
  int passes;        // the passes kept in Turn
  std::size_t used;  // the bytes of Shown they fill
  bool keep;         // the passes so far may still be kept as a turn
};

CrossState state;

// A search starts its turn afresh, from the order and counters it is given.
void StartTurn() {
  std::memcpy(state.N0, N, sizeof N[0] * Len);
  std::memcpy(state.A0, A, sizeof A[0] * Len);
  state.passes = 0;
  state.used = 0;
  state.keep = true;
}

// True when the passes made so far form a turn: N as it started, every
// counter raised by the same amount.
bool TurnEnds() {
  if (std::memcmp(N, state.N0, sizeof N[0] * Len) != 0) return false;
  for (std::int16_t i = 1; i < Len; i++)
    if (A[i] - state.A0[i] != A[0] - state.A0[0]) return false;
  return true;
}

// The line of a pass, the j characters of Buf, as cprintf("\r\n%s", Buf)
// would show it, without the formatter; kept in Shown while the passes
// may still form a turn.
void Show(std::int16_t j) {
  std::size_t line = static_cast<std::size_t>(j) + 2;
  state.keep = state.keep && state.passes < kTurnPasses && line <= kShownBytes - state.used;
  if (!state.keep) {
    cputn("\r\n", 2);
    cputn(Buf, j);
    return;
  }
  char* at = state.Shown + state.used;
  at[0] = '\r';
  at[1] = '\n';
  std::memcpy(at + 2, Buf, line - 2);
  cputn(at, static_cast<int>(line));
  state.used += line;
}

// The two least used positions: imin, and jmin among the others (-1 when
// there are none); among equal counters the lowest position.
void Least(std::int16_t& imin, std::int16_t& jmin) {
  imin = 0;
  std::uint32_t min = A[0];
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
}

// Both positions used once more, and their words swapped.
void Swap(std::int16_t imin, std::int16_t jmin) {
  A[imin]++;
  if (jmin >= 0) {  // a single word has nothing to swap with
    A[jmin]++;
    std::int16_t b = N[imin];
    N[imin] = N[jmin];
    N[jmin] = b;
  }
}

// 1 while some counter has not passed nf1, else 0; least: the least.
std::int16_t Again(std::uint32_t nf1, std::uint32_t& least) {
  std::int16_t j = 0;
  least = A[0];
  for (std::int16_t i = 0; i < Len; i++) {
    if (A[i] <= nf1) j = 1;
    if (A[i] < least) least = A[i];
  }
  return j;
}

// A piece of the turns' output from at, of at most now bytes, cut back to
// the end of a line, as a pass would leave the window; uncut when no line
// ends in it.
std::size_t ToLineEnd(std::uint64_t at, std::size_t now, int passes) {
  std::size_t turn = state.Turn[passes - 1].end;
  std::uint64_t end = at + now;
  std::size_t in = static_cast<std::size_t>(end % turn);  // where the piece ends in its turn
  int p = passes - 1;
  while (p >= 0 && state.Turn[p].end > in) p--;
  std::uint64_t line = end - in + (p >= 0 ? state.Turn[p].end : 0);
  return line > at ? static_cast<std::size_t>(line - at) : now;
}

// The output of the passes after the first turn of passes passes: the
// whole turns between, r - 1 of them, and the last turn up to the end of
// its pass k. Shown is filled up with copies of the turn, so that any
// stretch of that stream up to the length of a piece starts somewhere in
// its first copy. A piece is no whole number of turns, so that each ends
// at another line of the turn and a terminal showing the window after
// each sees the lines go on.
void ShowTurns(int passes, std::uint64_t r, int k) {
  std::size_t turn = state.Turn[passes - 1].end;
  std::size_t copies = kShownBytes / turn;
  if (copies > r + 2) copies = static_cast<std::size_t>(r + 2);  // as many as the rest takes
  for (std::size_t have = turn; have < copies * turn;) {  // doubling what is there
    std::size_t more = have < copies * turn - have ? have : copies * turn - have;
    std::memcpy(state.Shown + have, state.Shown, more);
    have += more;
  }
  std::size_t piece = copies < 2 ? turn : (copies - 1) * turn - turn / 2 - 1;
  std::uint64_t at = 0, left = (r - 1) * turn + state.Turn[k].end;
  while (left > 0) {
    std::size_t now = left < piece ? static_cast<std::size_t>(left) : piece;
    if (now < left) now = ToLineEnd(at, now, passes);
    cputn(state.Shown + at % turn, static_cast<int>(now));
    at += now;
    left -= now;
  }
}

// The passes after the first turn of passes passes, as if each were made.
void Repeat(int passes, std::uint32_t nf1) {
  std::uint64_t raise = A[0] - state.A0[0];
  std::uint64_t last = state.Turn[passes - 1].least;
  // Turn r (the first is 0) ends with the least counter at last + r * raise;
  // the search ends in the first turn where that passes nf1, at its first
  // pass whose least counter does.
  std::uint64_t r = (nf1 - last) / raise + 1;
  int k = 0;
  while (state.Turn[k].least + r * raise <= nf1) k++;
  ShowTurns(passes, r, k);

  // The counters and the order where the last pass leaves them.
  for (std::int16_t i = 0; i < Len; i++) A[i] = static_cast<std::uint32_t>(state.A0[i] + r * raise);
  for (int p = 0; p <= k; p++) Swap(state.Turn[p].imin, state.Turn[p].jmin);
  // Buf holds the last pass's line, as if every line had been joined.
  std::size_t from = (k > 0 ? state.Turn[k - 1].end : 0) + 2;
  std::memcpy(Buf, state.Shown + from, state.Turn[k].end - from);
  Buf[state.Turn[k].end - from] = '\0';
}

}  // namespace

void Cross() {
  std::uint32_t nf1 = Factorial(Len - 1);
  std::int16_t imin, jmin, j;
  StartTurn();
  do {
    j = StrLen(N);
    // Only a shorter line replaces the order: among equals the first stays.
    if (j < CrossLen) {
      CrossLen = j;
      std::memcpy(Cr, N, sizeof Cr[0] * Len);
    }
    Show(j);
    Least(imin, jmin);
    Swap(imin, jmin);
    std::uint32_t least;
    j = Again(nf1, least);
    if (state.keep) {
      state.Turn[state.passes++] = {imin, jmin, least, state.used};
      if (j && TurnEnds()) {
        Repeat(state.passes, nf1);
        return;
      }
    }
  } while (j);
}

}  // namespace wordlink
