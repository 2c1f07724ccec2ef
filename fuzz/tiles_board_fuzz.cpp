// The board checks of tiles on any 3 x 3 board of 16-bit values: they
// accept exactly the arrangements of 0 to 8 (anything else ends with
// status 4) and then name the first neighbour of the empty cell in the
// order left, up, right as the first move. Ok holds only for the goal
// board, and Near is checked on every board for every cell, every tile to
// pass over and every count a caller may ask for.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "board.h"
#include "fuzz_support.h"

using namespace tiles;

namespace {

constexpr std::array<std::int16_t, 9> kGoal = {1, 2, 3, 4, 5, 6, 7, 8, 0};

// The neighbours of (crow, ccol) in the order left, up, right, down,
// leaving out those that hold Fish.
int Neighbours(int crow, int ccol, int Fish, int (&cells)[4][2]) {
  const int d[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
  int n = 0;
  for (const auto& step : d) {
    int i = crow + step[0], j = ccol + step[1];
    if (i < 0 || i > 2 || j < 0 || j > 2 || a[i][j] == Fish) continue;
    cells[n][0] = i;
    cells[n][1] = j;
    n++;
  }
  return n;
}

void CheckNear() {
  for (int crow = 0; crow < 3; crow++)
    for (int ccol = 0; ccol < 3; ccol++)
      for (int Fish = 1; Fish <= 9; Fish++) {
        int cells[4][2];
        // Below comes last, so Near reaches its untested last resort only
        // when below is on the board and does not hold Fish.
        int count = Neighbours(crow, ccol, Fish, cells);
        for (int n = 1; n <= count; n++) {
          std::int16_t i = -1, j = -1;
          Near(static_cast<std::int16_t>(n), static_cast<std::int16_t>(crow),
               static_cast<std::int16_t>(ccol), static_cast<std::int16_t>(Fish), i, j);
          FUZZ_CHECK(i == cells[n - 1][0] && j == cells[n - 1][1]);
        }
      }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  // One byte a cell, as a signed value: 0 to 8 and both ways out of range.
  // Two more bytes, when there are, make a cell any 16-bit value.
  std::array<std::int16_t, 9> board;
  for (int k = 0; k < 9; k++) board[k] = static_cast<std::int8_t>(data[k]);
  if (size >= 12) board[data[9] % 9] = static_cast<std::int16_t>(data[10] | data[11] << 8);
  std::memcpy(a, board.data(), sizeof a);

  std::array<std::int16_t, 9> sorted = board;
  std::sort(sorted.begin(), sorted.end());
  bool game = true;
  for (int k = 0; k < 9; k++) game = game && sorted[k] == k;

  std::int16_t i0 = -1, j0 = -1;
  int status = -1;
  try {
    CheckBoard(i0, j0);
  } catch (const fuzz::Exited& e) {
    status = e.status;
  }
  FUZZ_CHECK(status == (game ? -1 : 4));
  FUZZ_CHECK(std::memcmp(a, board.data(), sizeof a) == 0);
  FUZZ_CHECK(Ok() == (board == kGoal ? 1 : 0));
  CheckNear();
  if (!game) return 0;

  int empty = static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin());
  int ei = empty / 3, ej = empty % 3;
  int fi = ej > 0 ? ei : ei > 0 ? ei - 1 : ei;
  int fj = ej > 0 ? ej - 1 : ei > 0 ? ej : ej + 1;
  FUZZ_CHECK(i0 == fi && j0 == fj);
  return 0;
}
