// zerozone: regions of zeros in an integer matrix. Cells of value 0 that
// touch in any of the eight directions belong to one region.
//
// The program's names, in namespace zerozone:
//   a           the input matrix; only zero and non-zero matter
//   b           the label of each zero cell of a, 0 where there is none
//   MAX_SIZE    the side of a and b, and the largest matrix read
//   Rows, Cols  the size of the matrix as its file gives it
//   i, j        a cell's row and column
//   IsArea      the label a cell takes over from its neighbours
//   Area        the labelling pass; it returns the count of regions
#pragma once

#include <cstdint>

#include "intmatrix.h"
#include "settings.h"

namespace zerozone {

constexpr std::int16_t MAX_SIZE = 100;

// The message table, handed over first thing in main.
extern const Settings ZerozoneSettings;

// The input matrix and the labels of its zero cells (0: no label).
extern std::int16_t a[MAX_SIZE][MAX_SIZE];
extern std::int16_t b[MAX_SIZE][MAX_SIZE];

// Reads the file into a; sizes outside 2..MaxSize end the program with
// Error(5), a missing or damaged item with Error(3).
void ReadIntMatrix(dos::FILE* f, std::int16_t& Rows, std::int16_t& Cols, std::int16_t MaxSize);
// Writes the top-left Rows x Cols block of a.
void PrintIntMatrix(dos::FILE* f, std::int16_t Rows, std::int16_t Cols);

// The first non-zero label of b among the neighbours of cell (i, j) inside
// the Rows x Cols matrix, in the order up, down, left, right, up-left,
// up-right, down-left, down-right; 0 when none has one.
std::int16_t IsArea(std::int16_t i, std::int16_t j, std::int16_t Rows, std::int16_t Cols);
// Labels every zero cell of the Rows x Cols block of a in one pass, row by
// row, and returns the number of regions of zeros.
std::int16_t Area(std::int16_t Rows, std::int16_t Cols);

}  // namespace zerozone
