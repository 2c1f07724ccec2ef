// tiles: the 3 x 3 board of the sliding-tile puzzle. Reading and writing
// it, showing it, the goal test and the cells next to a given cell.
//
// The program's names, in namespace tiles (the search's own in game.h):
//   a           the board: row i, column j; 0 the empty cell, 1 to 8 tiles
//   Field       a cell named by its index i * 3 + j
//   Fish        the tile being moved, which Near passes over (9: none)
//   crow, ccol  the row and column of the cell whose neighbours are counted
//   n           which of those neighbours is wanted, from 1
//   i0, j0      the cell of the tile that moves first
//   Ok          the goal test: 1 2 3 / 4 5 6 / 7 8 0
#pragma once

#include <cstdint>

#include "textfile.h"

namespace tiles {

// Row i, column j; 0 is the empty cell, 1 to 8 the tiles. A cell is also
// named by its index i * 3 + j.
extern std::int16_t a[3][3];

// The matrix-file reader and writer in their fixed 3 x 3 form: any size
// other than 3 by 3 ends the program with Error(5).
void ReadIntMatrix(dos::FILE* f, std::int16_t& Rows, std::int16_t& Cols);
void PrintIntMatrix(dos::FILE* f, std::int16_t Rows, std::int16_t Cols);

// Clears the screen, shows the rows on screen lines 2 to 4 and pauses 10 ms.
void WriteArray();

// 1 when the board reads 1 2 3 / 4 5 6 / 7 8 0, else 0.
int Ok();

// The n-th cell (from 1) next to (crow, ccol) that does not hold the tile
// Fish, in the order left, up, right; below is the last resort and is
// taken untested. Fish 9 passes over nothing.
void Near(std::int16_t n, std::int16_t crow, std::int16_t ccol, std::int16_t Fish,
          std::int16_t& i, std::int16_t& j);

// Refuses a board that is no game position with Error(4); otherwise gives
// the cell of the tile that moves first.
void CheckBoard(std::int16_t& i0, std::int16_t& j0);

// True when no moves at all lead from the board to the goal: its tiles, read
// row by row, are an odd permutation of 1 to 8. A move along a row keeps
// their order and one along a column passes a tile over two others, so
// the parity of their inversions never changes, and the goal has none.
bool OddBoard();

}  // namespace tiles
