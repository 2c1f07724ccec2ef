/*
 * The recursion in Game works in place on the file-level board a and log Way, which PlainTiles
 * sets up first, so two runs cannot go on at once. A call makes one move, shows the board, tries
 * the moves that follow and takes its own back. Solved and Cut are thrown through the whole
 * recursion, skipping the undoing, so the log still holds the path.
 */
#include "reference/tiles_display.h"

#include <cstdio>

namespace reference {

namespace {

int a[3][3];
// Tile and the cell it left; no pair repeats on a path, so at most 8 x 9 = 72 entries are in use.
int Way[10000][2];
int Len;
PlainRun* run;
std::size_t most;

struct Solved {};
struct Cut {};

void WriteArray() {
  char cell[16];
  for (int i = 0; i < 3; i++) {
    run->shown += "\r\n";
    for (int j = 0; j < 3; j++) {
      std::snprintf(cell, sizeof cell, "%d ", a[i][j]);
      run->shown += cell;
    }
  }
  // Checked after a whole board of 24 bytes: with a bound of 24 the second board ends the run.
  if (run->shown.size() > most) throw Cut{};
}

bool Ok() {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      if (a[i][j] != (i == 2 && j == 2 ? 0 : i * 3 + j + 1)) return false;
  return true;
}

// The n-th of the neighbours left, up and right of (crow, ccol) that does
// not hold Fish; below when there are fewer.
void Near(int n, int crow, int ccol, int Fish, int& i, int& j) {
  const int step[3][2] = {{0, -1}, {-1, 0}, {0, 1}};
  for (const auto& d : step) {
    int r = crow + d[0], c = ccol + d[1];
    if (r < 0 || c < 0 || c > 2 || a[r][c] == Fish) continue;
    if (--n == 0) {
      i = r;
      j = c;
      return;
    }
  }
  i = crow + 1;
  j = ccol;
}

void Game(int Fish, int Field) {
  for (int k = 0; k < Len; k++)
    if (Way[k][0] == Fish && Way[k][1] == Field) return;
  int erow = 0, ecol = 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      if (a[i][j] == 0) erow = i, ecol = j;
  if (Fish == 1 && (erow > Field / 3 || ecol > Field % 3)) return;
  a[erow][ecol] = Fish;
  a[Field / 3][Field % 3] = 0;
  Way[Len][0] = Fish;
  Way[Len][1] = Field;
  Len++;
  WriteArray();
  if (Ok()) throw Solved{};
  int crow = Field / 3, ccol = Field % 3;
  // The neighbours on the board less the one holding Fish: 4 - 1 = 3 from the centre, 2 - 1 = 1
  // from a corner.
  int Ways = (crow > 0) + (crow < 2) + (ccol > 0) + (ccol < 2) - 1;
  for (int k = 1; k <= Ways; k++) {
    int i, j;
    Near(k, crow, ccol, Fish, i, j);
    Game(a[i][j], i * 3 + j);
    Fish = Way[Len - 1][0];
  }
  // The tile's present cell is emptied before it is put back; the other way round, the scan would
  // clear both.
  int tile = Way[Len - 1][0], cell = Way[Len - 1][1];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      if (a[i][j] == tile) a[i][j] = 0;
  a[cell / 3][cell % 3] = tile;
  Len--;
  WriteArray();
}

}  // namespace

PlainRun PlainTiles(const std::array<int, 9>& board, std::size_t bound) {
  PlainRun r;
  run = &r;
  most = bound;
  Len = 0;
  int i0 = 0, j0 = 0;
  for (int c = 0; c < 9; c++) {
    a[c / 3][c % 3] = board[c];
  }
  // No cell holds 9, so Near passes over no neighbour here.
  for (int c = 0; c < 9; c++)
    if (board[c] == 0) Near(1, c / 3, c % 3, 9, i0, j0);
  try {
    WriteArray();
    Game(a[i0][j0], i0 * 3 + j0);
  } catch (const Cut&) {
    r.cut = true;
  } catch (const Solved&) {
    r.solved = true;
    for (int k = 0; k < Len; k++) r.tiles.push_back(Way[k][0]);
  }
  return r;
}

}  // namespace reference
