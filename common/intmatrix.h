// Integer-matrix text files. The programs that read them end through Error
// in its standard-output form (error.h).
//
// The file holds decimal numbers separated by any white space: the row
// count, the column count, then the items row by row. Each program keeps
// its own matrix and size rule and passes them here.
#pragma once

#include <cstdint>

#include "error.h"
#include "textfile.h"

// Reads Rows and Cols, refuses sizes outside MinSize..MaxSize with
// Error(5) before any item is read (where MinSize is MaxSize, its line on
// standard error naming both sizes: "bad board size: 4 x 4 (tiles takes
// 3 x 3)"), then reads Rows x Cols items into a
// (Stride items a row). A read error (the stream's error indicator) while
// reading the sizes, and a missing or unreadable item, or one beyond the
// 16-bit range, end the program with Error(3).
void ReadMatrix(dos::FILE* f, std::int16_t* a, std::int16_t Stride, std::int16_t& Rows,
                std::int16_t& Cols, std::int16_t MinSize, std::int16_t MaxSize);

// Writes the top-left Rows x Cols block of a: each item as "%d ", each row
// ended by "\n" (CR LF in a text file).
void PrintMatrix(dos::FILE* f, const std::int16_t* a, std::int16_t Stride, std::int16_t Rows,
                 std::int16_t Cols);
