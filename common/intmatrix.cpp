#include "intmatrix.h"

#include <cerrno>
#include <cstdio>

#include "decimal.h"
#include "settings.h"

namespace {

char BadSize[96];  // the line on standard error for a board of the wrong size

// A size that cannot be read stays 0, so it is refused as a bad size
// (*read then false); a read error the caller reports first, as what it is.
std::int16_t ReadSize(dos::FILE* f, bool* read) {
  std::int32_t v = 0;
  bool got = dos::fscanint(f, &v) == 1 && v >= INT16_MIN && v <= INT16_MAX;
  *read = *read && got;
  return got ? static_cast<std::int16_t>(v) : 0;
}

}  // namespace

void ReadMatrix(dos::FILE* f, std::int16_t* a, std::int16_t Stride, std::int16_t& Rows,
                std::int16_t& Cols, std::int16_t MinSize, std::int16_t MaxSize) {
  bool read = true;
  Rows = ReadSize(f, &read);
  Cols = ReadSize(f, &read);
  // A size the file could not give is no bad size.
  if (dos::ferror(f)) Error(3, errno);
  if (Rows < MinSize || Rows > MaxSize || Cols < MinSize || Cols > MaxSize) {
    // One size only (tiles' board): the line names the file's and that one.
    if (MinSize == MaxSize && read) {
      std::snprintf(BadSize, sizeof BadSize, "bad board size: %d x %d (%s takes %d x %d)", Rows, Cols,
                    ProgramSettings().Name, MinSize, MaxSize);
      Explain(5, BadSize);
    }
    Error(5);
  }
  for (int i = 0; i < Rows; i++)
    for (int j = 0; j < Cols; j++) {
      std::int32_t v;
      if (dos::fscanint(f, &v) != 1 || v < INT16_MIN || v > INT16_MAX) Error(3, dos::ferror(f) ? errno : 0);
      a[i * Stride + j] = static_cast<std::int16_t>(v);
    }
}

// Each item as fprintf(f, "%d ", v) writes it, and a line feed after each
// row; the text is formed here with decimal::Put and handed over a block
// at a time, without the general formatter for every item.
// IntMatrix.WritesALargeMatrixAsFprintfWould
// (tests/common/intmatrix_test.cpp) holds it to fprintf's text.
void PrintMatrix(dos::FILE* f, const std::int16_t* a, std::int16_t Stride, std::int16_t Rows,
                 std::int16_t Cols) {
  char text[512];
  constexpr int kItemBytes = 7;  // "-32768 "
  int n = 0;
  for (int i = 0; i < Rows; i++) {
    for (int j = 0; j < Cols; j++) {
      if (n > static_cast<int>(sizeof text) - kItemBytes - 2) {
        text[n] = '\0';
        dos::fputs(text, f);
        n = 0;
      }
      n = static_cast<int>(decimal::Put(text + n, a[i * Stride + j]) - text);
      text[n++] = ' ';
    }
    text[n++] = '\n';
  }
  text[n] = '\0';
  dos::fputs(text, f);
}
