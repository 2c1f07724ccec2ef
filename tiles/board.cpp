#include "board.h"

#include "conio.h"
#include "decimal.h"
#include "intmatrix.h"

namespace tiles {

std::int16_t a[3][3];

void ReadIntMatrix(dos::FILE* f, std::int16_t& Rows, std::int16_t& Cols) {
  ReadMatrix(f, &a[0][0], 3, Rows, Cols, 3, 3);
}

void PrintIntMatrix(dos::FILE* f, std::int16_t Rows, std::int16_t Cols) {
  PrintMatrix(f, &a[0][0], 3, Rows, Cols);
}

// The search shows a board at every move it makes and takes back, so the
// board's text is formed here and goes to the console in one piece, the
// same bytes as a "\r\n" and a "%d " for each cell. Tiles.AgainstThePlainSearch
// (tests/tiles/e2e_test.cpp) holds it to reference::PlainTiles, which
// shows a board that way.
void WriteArray() {
  clrscr();
  // Every cell holds one digit on a game board: only those change.
  static char board[] = "\r\n0 0 0 \r\n0 0 0 \r\n0 0 0 ";
  // A value outside 0 to 9 is above 9 as unsigned: one test for both ends,
  // and no branch a cell.
  bool digits = true;
#pragma GCC unroll 3
  for (int i = 0; i < 3; i++)
#pragma GCC unroll 3
    for (int j = 0; j < 3; j++) {
      std::int16_t v = a[i][j];
      digits &= static_cast<std::uint16_t>(v) <= 9;
      board[i * 8 + 2 + j * 2] = static_cast<char>('0' + v);
    }
  if (digits) {
    cputn(board, sizeof board - 1);
  } else {
    char text[3 * (2 + 3 * 7)];  // a cell as "%d " takes at most 7 bytes
    char* p = text;
    for (int i = 0; i < 3; i++) {
      *p++ = '\r';
      *p++ = '\n';
      for (int j = 0; j < 3; j++) {
        p = decimal::Put(p, a[i][j]);
        *p++ = ' ';
      }
    }
    cputn(text, static_cast<int>(p - text));
  }
  delay(10);
}

int Ok() {
  if (a[2][2] != 0) return 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      if ((i != 2 || j != 2) && a[i][j] != i * 3 + j + 1) return 0;
  return 1;
}

void Near(std::int16_t n, std::int16_t crow, std::int16_t ccol, std::int16_t Fish,
          std::int16_t& i, std::int16_t& j) {
  std::int16_t s = 0;
  if (ccol > 0 && a[crow][ccol - 1] != Fish) {
    i = crow;
    j = ccol - 1;
    if (++s == n) return;
  }
  if (crow > 0 && a[crow - 1][ccol] != Fish) {
    i = crow - 1;
    j = ccol;
    if (++s == n) return;
  }
  if (ccol < 2 && a[crow][ccol + 1] != Fish) {
    i = crow;
    j = ccol + 1;
    if (++s == n) return;
  }
  i = crow + 1;
  j = ccol;
}

// The search counts on every tile 1 to 8 being there once: it finds a
// tile by its number when it takes a move back, so a repeated tile is
// refused along with a second empty cell and a value out of range.
void CheckBoard(std::int16_t& i0, std::int16_t& j0) {
  bool seen[9] = {};
  for (std::int16_t i = 0; i < 3; i++)
    for (std::int16_t j = 0; j < 3; j++) {
      std::int16_t v = a[i][j];
      if (v < 0 || v > 8 || seen[v]) Error(4);
      seen[v] = true;
      if (v == 0) Near(1, i, j, 9, i0, j0);
    }
  if (!seen[0]) Error(4);
}

bool OddBoard() {
  const std::int16_t* cell = &a[0][0];
  int inversions = 0;
  for (int k = 0; k < 9; k++)
    for (int l = k + 1; l < 9; l++)
      if (cell[l] != 0 && cell[k] > cell[l]) inversions++;
  return inversions % 2 == 1;
}

}  // namespace tiles
