#include "viewport.h"

#include <cstdlib>

namespace viewport {

namespace {

using textscreen::kCols;
using textscreen::kRows;

// Of the offsets that keep the cursor in a span of lines out of size, the
// one that shows the most lines holding text; on a tie the nearest to where
// the view stands.
int BestOffset(int size, int span, int cursor, const bool holds[], int standing) {
  if (span >= size) return 0;
  int lo = cursor - span + 1 > 0 ? cursor - span + 1 : 0;
  int hi = cursor < size - span ? cursor : size - span;
  int best = standing, best_count = -1;
  for (int o = lo; o <= hi; ++o) {
    int count = 0;
    for (int i = o; i < o + span; ++i) count += holds[i] ? 1 : 0;
    int distance = std::abs(o - standing), best_distance = std::abs(best - standing);
    if (count > best_count || (count == best_count && distance < best_distance)) {
      best = o;
      best_count = count;
    }
  }
  return best;
}

}  // namespace

View Choose(const bool text[kRows][kCols], int rows, int cols, int cursor_row, int cursor_col, View standing) {
  if (rows >= kRows && cols >= kCols) return {0, 0};
  bool row_text[kRows] = {}, col_text[kCols] = {};
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCols && !row_text[y]; ++x) row_text[y] = text[y][x];
  int top = BestOffset(kRows, rows, cursor_row, row_text, standing.top);
  for (int y = top; y < top + rows && y < kRows; ++y)
    for (int x = 0; x < kCols; ++x)
      if (text[y][x]) col_text[x] = true;
  int left = BestOffset(kCols, cols, cursor_col, col_text, standing.left);
  return {top, left};
}

}  // namespace viewport
