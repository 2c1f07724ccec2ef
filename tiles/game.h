// tiles: the depth-first search for the goal board, with the log of the
// moves on the current path, and its report in "tiles.txt".
//
// The search's names, in namespace tiles (the board's in board.h):
//   Game        one move of tile Fish out of cell Field, and all after it
//   Way         the move log: the tile moved and the cell it left
//   Len         the entries of Way in use, the moves on the current path
//   SIZE        the entries of Way; the last one is never filled
//   f           the input file, then the result file
//   Ways        the neighbours of the empty cell left to try at one level
//   EndOfGame   the report of a solved board, and the end of the program
#pragma once

#include <cstdint>

#include "settings.h"
#include "textfile.h"

namespace tiles {

constexpr int SIZE = 10000;  // move-log entries

// The message table, handed over first thing in main.
extern const Settings TilesSettings;
// The bottom row's hint at a terminal while the search pauses after every
// board (conio's keyhint).
extern const char PauseHint[];
// The line on standard error's cause for status 6 when the board is odd
// (OddBoard, board.h): no search depth would find a solution.
extern const char NoSolutionAtAll[];

// Way[k][0] is the tile moved, Way[k][1] the cell it left, oldest first.
extern std::int16_t Way[SIZE][2];
extern std::int16_t Len;
// The input file, then the result file.
extern dos::FILE* f;

// Moves tile Fish out of cell Field into the empty cell next to it,
// searches everything that follows and takes the move back. Ends the
// program from inside when the goal is reached.
void Game(std::int16_t Fish, std::int16_t Field);

// Writes the goal board and the moved tiles to "tiles.txt" and ends with
// status 0; a result file that cannot be written completely gives status 2.
[[noreturn]] void EndOfGame();

}  // namespace tiles
