// The search of tiles from any starting arrangement of 0 to 8. It either
// returns with every move taken back (the program then ends with status
// 6), or ends with status 0 from the goal board after writing "tiles.txt"
// in the current directory. Then the log holds legal moves, no (tile,
// cell) pair twice, that lead from the start to the goal, and the report
// lists them. A full log (status 6 from inside) is a failure: on a game
// board the log holds at most 72 moves, and no entry of Way past those is
// ever written.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "board.h"
#include "fuzz_support.h"
#include "game.h"

namespace {

constexpr int kMaxMoves = 72;  // 8 tiles, each leaving each of 9 cells once at most

std::string Report(int moves) {
  std::string r = "1 2 3 \r\n4 5 6 \r\n7 8 0 \r\n";
  char line[16];
  for (int k = 0; k < moves; k++) {
    std::snprintf(line, sizeof line, "\r\n %d", Way[k][0]);
    r += line;
  }
  return r;
}

// Replays the log on the starting board: each move slides the logged tile
// from the logged cell into the empty cell next to it.
void CheckLog(std::array<std::int16_t, 9> board) {
  for (int k = 0; k < Len; k++) {
    int tile = Way[k][0], cell = Way[k][1];
    FUZZ_CHECK(cell >= 0 && cell < 9 && tile >= 1 && tile <= 8 && board[cell] == tile);
    for (int m = 0; m < k; m++) FUZZ_CHECK(Way[m][0] != tile || Way[m][1] != cell);
    int empty = 0;
    while (board[empty] != 0) empty++;
    int dist = std::abs(empty / 3 - cell / 3) + std::abs(empty % 3 - cell % 3);
    FUZZ_CHECK(dist == 1);
    board[empty] = static_cast<std::int16_t>(tile);
    board[cell] = 0;
  }
  FUZZ_CHECK(Ok() == 1);
  FUZZ_CHECK(std::memcmp(a, board.data(), sizeof a) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  // An arrangement of 0 to 8, shuffled by the input.
  std::array<std::int16_t, 9> board = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int k = 8; k > 0; k--) std::swap(board[k], board[data[8 - k] % (k + 1)]);
  std::memcpy(a, board.data(), sizeof a);
  std::memset(Way, 0, sizeof Way[0] * kMaxMoves);
  Len = 0;

  std::int16_t i0 = -1, j0 = -1;
  CheckBoard(i0, j0);
  std::remove("tiles.txt");
  int status = -1;
  try {
    Game(a[i0][j0], static_cast<std::int16_t>(i0 * 3 + j0));
  } catch (const fuzz::Exited& e) {
    status = e.status;
  }

  FUZZ_CHECK(Len >= 0 && Len <= kMaxMoves);
  for (int k = kMaxMoves; k < SIZE; k++) FUZZ_CHECK(Way[k][0] == 0 && Way[k][1] == 0);
  if (status == -1) {
    // Every move taken back.
    FUZZ_CHECK(Len == 0);
    FUZZ_CHECK(std::memcmp(a, board.data(), sizeof a) == 0);
    return 0;
  }
  FUZZ_CHECK(status == 0);
  FUZZ_CHECK(Len >= 1 && Way[0][0] == board[i0 * 3 + j0] && Way[0][1] == i0 * 3 + j0);
  CheckLog(board);
  FUZZ_CHECK(fuzz::ReadFile("tiles.txt") == Report(Len));
  return 0;
}
