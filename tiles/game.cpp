// The search. A move's repeat test is a look-up in the table of logged
// moves (Logged), the empty cell is kept from move to move (Empty), both
// in the search's state, and board.cpp forms each board's display in one
// piece. The plain twin is reference::PlainTiles
// (tests/reference/tiles_display.h), which scans the whole log, looks for
// the empty cell on every move and shows a board a cell at a time:
// Tiles.AgainstThePlainSearch (tests/tiles/e2e_test.cpp) holds the
// transcript and report to it; tests/tiles/search_oracle_test.cpp and
// fuzz/tiles_search_fuzz.cpp hold the moves and the log to the model.
#include "game.h"

#include "board.h"
#include "intmatrix.h"
#include "result.h"
#include "stdstream.h"

namespace tiles {

std::int16_t Way[SIZE][2];
std::int16_t Len = 0;
dos::FILE* f = nullptr;

namespace {

// What the search keeps beside the board and the log, so that neither is
// scanned on a move.
struct SearchState {
  // Where each (tile, cell) pair stands in the log, plus 1, so the repeat
  // test of every move is one look-up instead of a scan of the whole log.
  // An entry counts only while the log still holds that pair there, so
  // moves taken back need no clearing.
  std::int16_t Logged[9][9];
  // The empty cell, kept from move to move rather than searched for: a
  // move leaves it in the cell the tile left, taking the move back puts it
  // where it was.
  std::int16_t Empty;
};

SearchState state;

// A search starts with the log empty, on a board CheckBoard has passed
// (each of 0 to 8 once), which also bounds every tile and cell the search
// meets to the table.
void StartSearch() {
  state = SearchState{};
  for (std::int16_t k = 0; k < 9; k++)
    if (a[k / 3][k % 3] == 0) state.Empty = k;
}

bool InLog(std::int16_t Fish, std::int16_t Field) {
  std::int16_t k = static_cast<std::int16_t>(state.Logged[Fish][Field] - 1);
  return k >= 0 && k < Len && Way[k][0] == Fish && Way[k][1] == Field;
}

}  // namespace

void Game(std::int16_t Fish, std::int16_t Field) {
  if (Len == 0) StartSearch();  // only the first move is made on an empty log
  if (InLog(Fish, Field)) return;
  std::int16_t erow = static_cast<std::int16_t>(state.Empty / 3);
  std::int16_t ecol = static_cast<std::int16_t>(state.Empty % 3);
  // Tile 1 only ever moves up or left.
  if (Fish == 1 && (erow > Field / 3 || ecol > Field % 3)) return;

  a[erow][ecol] = Fish;
  a[Field / 3][Field % 3] = 0;
  state.Empty = Field;
  if (Len <= SIZE - 2) {
    Way[Len][0] = Fish;
    Way[Len][1] = Field;
    state.Logged[Fish][Field] = static_cast<std::int16_t>(Len + 1);
    Len++;
  } else {
    Error(6);
  }
  WriteArray();
  if (Ok() == 1) EndOfGame();

  std::int16_t crow = Field / 3, ccol = Field % 3;
  // The neighbour holding Fish, which has just left this cell, is not tried.
  std::int16_t Ways = (crow > 0) + (crow < 2) + (ccol > 0) + (ccol < 2) - 1;
  for (std::int16_t k = 1; k <= Ways; k++) {
    std::int16_t i, j;
    Near(k, crow, ccol, Fish, i, j);
    Game(a[i][j], i * 3 + j);
    Fish = Way[Len - 1][0];
  }

  // Every level below took its own move back, so the tile of the last
  // entry, this level's, is the one cell that holds it: where it moved to.
  std::int16_t tile = Way[Len - 1][0], cell = Way[Len - 1][1];
  a[erow][ecol] = 0;
  a[cell / 3][cell % 3] = tile;
  state.Empty = static_cast<std::int16_t>(erow * 3 + ecol);
  Len--;
  WriteArray();
}

void EndOfGame() {
  const char* const Result = "tiles.txt";
  f = OpenResult(Result);
  PrintIntMatrix(f, 3, 3);
  for (std::int16_t k = 0; k < Len; k++) dos::fprintf(f, "\n %d", Way[k][0]);
  FinishResult(f, Result);
  f = nullptr;
  dos::printf("\n See the TILES.TXT");
  Error(0);
}

}  // namespace tiles
