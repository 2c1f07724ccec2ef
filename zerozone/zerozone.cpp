// zerozone's labelling: Area gives each zero cell, row by row, the label
// IsArea finds among its labelled neighbours, or a new one; where labels
// of one region meet they are joined (Same), so that each region counts
// once, in a single sweep of the matrix.
//
// The plain twin is reference::ZeroRegions (tests/reference/
// zero_regions.h), a flood fill from each zero cell not yet reached:
// Area.AgreesWithAFloodFill (tests/zerozone/area_test.cpp) and
// fuzz/intmatrix_fuzz.cpp hold Area and its labels to it.
#include "zerozone.h"

namespace zerozone {

std::int16_t a[MAX_SIZE][MAX_SIZE];
std::int16_t b[MAX_SIZE][MAX_SIZE];

namespace {

// Every zero cell may open a label of its own, so this many labels at most.
constexpr int MAX_LABELS = MAX_SIZE * MAX_SIZE;

// Labels that turned out to meet: following Same from a label ends at the
// label that stands for its whole region (Same[l] == l). The labels in b
// stay as they were issued.
std::int16_t Same[MAX_LABELS + 1];

// The neighbours in the order IsArea asks them: up, down, left, right,
// up-left, up-right, down-left, down-right.
constexpr int di[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
constexpr int dj[8] = {0, 0, -1, 1, -1, 1, -1, 1};

bool Inside(int i, int j, int Rows, int Cols) {
  // One unsigned comparison each: a negative i or j is larger than any size.
  return static_cast<unsigned>(i) < static_cast<unsigned>(Rows) && static_cast<unsigned>(j) < static_cast<unsigned>(Cols);
}

std::int16_t Region(std::int16_t l) {
  while (Same[l] != l) {
    Same[l] = Same[Same[l]];
    l = Same[l];
  }
  return l;
}

// Records that labels x and y lie in one region; false when that was
// already known.
bool Join(std::int16_t x, std::int16_t y) {
  x = Region(x);
  y = Region(y);
  if (x == y) return false;
  if (x < y) Same[y] = x;
  else Same[x] = y;
  return true;
}

}  // namespace

void ReadIntMatrix(dos::FILE* f, std::int16_t& Rows, std::int16_t& Cols, std::int16_t MaxSize) {
  if (MaxSize > MAX_SIZE) MaxSize = MAX_SIZE;
  ReadMatrix(f, &a[0][0], MAX_SIZE, Rows, Cols, 2, MaxSize);
}

void PrintIntMatrix(dos::FILE* f, std::int16_t Rows, std::int16_t Cols) {
  PrintMatrix(f, &a[0][0], MAX_SIZE, Rows, Cols);
}

std::int16_t IsArea(std::int16_t i, std::int16_t j, std::int16_t Rows, std::int16_t Cols) {
  for (int k = 0; k < 8; k++) {
    int y = i + di[k], x = j + dj[k];
    if (Inside(y, x, Rows, Cols) && b[y][x] != 0) return b[y][x];
  }
  return 0;
}

std::int16_t Area(std::int16_t Rows, std::int16_t Cols) {
  for (int i = 0; i < Rows; i++)
    for (int j = 0; j < Cols; j++) b[i][j] = 0;
  std::int16_t Labels = 0, Count = 0;
  for (std::int16_t i = 0; i < Rows; i++)
    for (std::int16_t j = 0; j < Cols; j++) {
      if (a[i][j] != 0 || b[i][j] != 0) continue;
      std::int16_t l = IsArea(i, j, Rows, Cols);
      if (l == 0) {
        l = ++Labels;
        Same[l] = l;
        Count++;
      }
      b[i][j] = l;
      // A region reached along several arms got a label for each arm; the
      // arms meet here, so their labels count once.
      for (int k = 0; k < 8; k++) {
        int y = i + di[k], x = j + dj[k];
        if (Inside(y, x, Rows, Cols) && b[y][x] != 0 && b[y][x] != l && Join(l, b[y][x])) Count--;
      }
    }
  return Count;
}

}  // namespace zerozone
