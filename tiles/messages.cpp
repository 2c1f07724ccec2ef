#include "error.h"
#include "game.h"

namespace tiles {

namespace {

const Message Msg[] = {
    {"OK"},
    {"Get me a filename as parameter", "expected one file name"},
    {"Can't open this file", "cannot be opened or written"},
    {"Read error", "an item is missing or not a 16-bit number"},
    {"This file does not contain a game matrix", "not a game board (0 to 8, each once)"},
    {"Bad matrix size in this file", "bad matrix size (3 rows and 3 columns)"},
    {"There is no solution for this search deep; Increase SIZE in program!",
     "no solution within the search depth"},
};

}  // namespace

const char NoSolutionAtAll[] = "no solution at any depth (an odd permutation of the goal)";

const char PauseHint[] = "Any key drops the pauses: the same search, at full speed";

const Settings TilesSettings = {
    .Name = "tiles",
    .Synopsis = "tiles FILE",
    .Does = "Solves the 3 x 3 sliding-tile puzzle in FILE, showing every move.",
    .Input = "FILE holds decimal integers: 3, 3, then the 9 cells row by row, 0 empty.",
    .Result = "tiles.txt in the current directory: the final board and the moves.",
    .TakesFile = true,
    .Msg = Msg,
    .ErrorIn = ErrorForm::kStandardOutput,
    .UnknownTextError = UnknownTextUsage};

}  // namespace tiles
