// The search of tiles against a model of it (tests/reference), on boards the
// input picks: the goal shuffled by a walk of the empty cell (byte 0 even;
// one byte a step) or any arrangement of 0 to 8 (byte 0 odd; eight bytes
// shuffle it). Only boards whose pruned search makes at most kBudget moves
// in the model are run, so that a run stays short: most boards a short
// walk from the goal, and those whose search ends at once. One input
// in sixteen (byte 0 is 15 modulo 16) allows kWholeTree moves, which takes
// in the arrangements whose whole pruned tree is small enough to search.
//   A solved board ends with status 0 from the goal, with the log holding
//   the model's path, move for move, and the report listing it; an
//   exhausted one returns with every move taken back, where the model ran
//   out too. Either way every log entry holds what the model left at its
//   depth (the last move made there), so the two searches took the same
//   moves, not only the same verdict; nothing past kMaxMoves is written.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "board.h"
#include "fuzz_support.h"
#include "game.h"
#include "output.h"
#include "reference/tiles_search.h"

using namespace tiles;

namespace {

constexpr int kMaxMoves = 72;  // 8 tiles, each leaving each of 9 cells once at most
constexpr long kBudget = 2000;
constexpr long kWholeTree = 20000;

reference::Board Pick(const std::uint8_t* data, std::size_t size) {
  reference::Board b = {1, 2, 3, 4, 5, 6, 7, 8, 0};
  if (data[0] % 2 == 0) {
    int e = 8;
    for (std::size_t k = 1; k < size && k <= 64; k++) {
      const int step[4] = {-1, -3, 1, 3};  // left, up, right, down
      int c = e + step[data[k] % 4];
      if (c < 0 || c > 8 || (c / 3 != e / 3 && c % 3 != e % 3)) continue;
      std::swap(b[static_cast<std::size_t>(c)], b[static_cast<std::size_t>(e)]);
      e = c;
    }
  } else {
    b = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int k = 8; k > 0; k--) {
      std::size_t at = static_cast<std::size_t>(9 - k);
      std::swap(b[static_cast<std::size_t>(k)], b[(at < size ? data[at] : 0) % (k + 1)]);
    }
  }
  return b;
}

std::string Report(const reference::TilesSearch& m) {
  std::string r = "1 2 3 \r\n4 5 6 \r\n7 8 0 \r\n";
  char line[16];
  for (const reference::Move& mv : m.path) {
    std::snprintf(line, sizeof line, "\r\n %d", mv.tile);
    r += line;
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The search on the quiet console: the display would only write the
  // transcript, at several times the cost of the search.
  output::Quiet();
  if (size < 1) return 0;
  const reference::Board board = Pick(data, size);
  const reference::TilesSearch model = reference::RunTiles(board, data[0] % 16 == 15 ? kWholeTree : kBudget);
  if (model.cut) return 0;

  for (int k = 0; k < 9; k++) a[k / 3][k % 3] = static_cast<std::int16_t>(board[static_cast<std::size_t>(k)]);
  std::memset(Way, 0, sizeof Way[0] * kMaxMoves);
  Len = 0;
  std::int16_t i0 = -1, j0 = -1;
  CheckBoard(i0, j0);
  FUZZ_CHECK(i0 * 3 + j0 == reference::FirstCell(board));
  std::remove("tiles.txt");
  int status = -1;
  try {
    Game(a[i0][j0], static_cast<std::int16_t>(i0 * 3 + j0));
  } catch (const fuzz::Exited& e) {
    status = e.status;
  }

  FUZZ_CHECK(status == (model.solved ? 0 : -1));
  FUZZ_CHECK(Len == static_cast<int>(model.path.size()));
  for (int k = 0; k < kMaxMoves; k++) {
    reference::Move left = k < static_cast<int>(model.log.size()) ? model.log[static_cast<std::size_t>(k)]
                                                               : reference::Move{0, 0};
    FUZZ_CHECK(Way[k][0] == left.tile && Way[k][1] == left.cell);
  }
  for (int k = kMaxMoves; k < SIZE; k++) FUZZ_CHECK(Way[k][0] == 0 && Way[k][1] == 0);
  if (model.solved) {
    FUZZ_CHECK(Ok() == 1);
    FUZZ_CHECK(fuzz::ReadFile("tiles.txt") == Report(model));
  } else {
    for (int k = 0; k < 9; k++) FUZZ_CHECK(a[k / 3][k % 3] == board[static_cast<std::size_t>(k)]);
  }
  return 0;
}
