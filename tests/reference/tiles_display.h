// tiles' search in its plain form, on a board of its own: every board
// shown with a "\r\n" and a "%d " per cell, the repeat test scanning the
// whole log, the empty cell looked for on every move. tiles/board.cpp
// forms the board's display in one piece, and tiles/game.cpp looks a move
// up in a table of logged moves and keeps the empty cell;
// tests/tiles/e2e_test.cpp (AgainstThePlainSearch) holds the program's
// transcript and report to this one.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace reference {

struct PlainRun {
  std::string shown;       // every board displayed, in order
  bool solved = false;     // else the whole pruned tree was searched
  bool cut = false;        // shown reached the bound given, and the search stopped
  std::vector<int> tiles;  // the moves of the solution
};

// board: the cells row by row, a game position (0 to 8 once each). The
// search stops once more than most bytes have been shown.
PlainRun PlainTiles(const std::array<int, 9>& board, std::size_t most);

}  // namespace reference
