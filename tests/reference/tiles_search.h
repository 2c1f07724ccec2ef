// A model of the tiles search: the same pruned depth-first search, kept as
// an explicit stack of boards and paths, sharing nothing with the program.
// tests/tiles/search_oracle_test.cpp and fuzz/tiles_search_fuzz.cpp hold
// the program's moves, log and transcript to it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace reference {

using Board = std::array<int, 9>;  // cell index row * 3 + column; 0 empty

struct Move {
  int tile, cell;  // the tile moved and the cell it left
  bool operator==(const Move&) const = default;
};

struct TilesSearch {
  bool solved = false;      // the goal was reached; else the search ran out
  bool cut = false;         // more moves than the budget: neither verdict holds
  std::vector<Move> path;   // solved: the moves from the start to the goal
  std::vector<Move> log;    // at each depth the last move made there: what a
                            // log kept in place holds once the search stops
  long moves = 0;           // moves made, taken back or not
};

// The tile that moves first: the empty cell's neighbour to the left, else
// above, else to the right.
int FirstCell(const Board& start);

// From a game board (0 to 8 each once): the first move, then depth-first,
// from each board the neighbours of the empty cell left, up, right, down,
// except the cell the last tile came from; a move is not made when the path
// already holds it (the same tile leaving the same cell) or when it would
// take tile 1 down or to the right. Stops at the first goal board reached
// by a move, or after budget moves. When shown is given, it receives every
// board the search passes through: the start, then the board after each
// move made and after each move taken back.
TilesSearch RunTiles(const Board& start, long budget, std::vector<Board>* shown = nullptr);

}  // namespace reference
