// The search as first written, on a board of its own: every board shown
// with a "\r\n" and a "%d " per cell, the repeat test scanning the whole
// log. The oracle of the program's one-piece display and its table of
// logged moves.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct PlainRun {
  std::string shown;       // every board displayed, in order
  bool solved = false;     // else the whole pruned tree was searched
  bool cut = false;        // shown reached the bound given, and the search stopped
  std::vector<int> tiles;  // the moves of the solution
};

// board: the cells row by row, a game position (0 to 8 once each). The
// search stops once more than most bytes have been shown.
PlainRun PlainTiles(const std::array<int, 9>& board, std::size_t most);
