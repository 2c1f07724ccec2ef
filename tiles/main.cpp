// tiles: solves the 3 x 3 sliding-tile puzzle in the file named on the
// command line by a pruned depth-first search, showing every move.
#include <cerrno>

#include "board.h"
#include "conio.h"
#include "game.h"
#include "intmatrix.h"
#include "usage.h"

int main(int argc, char* argv[]) {
  using namespace tiles;
  UseSettings(TilesSettings);
  if (Answered(argc, argv)) return 0;
  EndOfOptions(argc, argv);
  if (argc != 2) Error(1);
  Concerning(argv[1]);
  f = dos::fopen(argv[1], "rt");
  if (f == nullptr) Error(2, errno);
  std::int16_t Rows, Cols;
  ReadIntMatrix(f, Rows, Cols);
  dos::fclose(f);
  f = nullptr;

  std::int16_t i0 = 0, j0 = 0;
  CheckBoard(i0, j0);
  if (OddBoard()) Explain(6, NoSolutionAtAll);
  keyhint(PauseHint);
  WriteArray();
  // Only this one first move is tried from the start.
  Game(a[i0][j0], i0 * 3 + j0);
  Error(6);
}
