#include <gtest/gtest.h>

#include <cstdint>

#include "board.h"

using namespace tiles;

namespace {

void SetBoard(std::initializer_list<std::int16_t> cells) {
  std::int16_t k = 0;
  for (std::int16_t v : cells) {
    a[k / 3][k % 3] = v;
    k++;
  }
}

TEST(Ok, OnlyTheGoalArrangement) {
  SetBoard({1, 2, 3, 4, 5, 6, 7, 8, 0});
  EXPECT_EQ(Ok(), 1);
  SetBoard({1, 2, 3, 4, 5, 6, 7, 0, 8});
  EXPECT_EQ(Ok(), 0);
  SetBoard({0, 1, 2, 3, 4, 5, 6, 7, 8});  // the tiles in order, the empty cell first
  EXPECT_EQ(Ok(), 0);
  SetBoard({2, 1, 3, 4, 5, 6, 7, 8, 0});
  EXPECT_EQ(Ok(), 0);
  SetBoard({1, 2, 3, 4, 5, 6, 8, 7, 0});
  EXPECT_EQ(Ok(), 0);
}

struct NearCase {
  std::int16_t n, crow, ccol, Fish, i, j;
};

TEST(Near, LeftUpRightThenBelow) {
  // Fish 9 passes over nothing; the other cases name a neighbour's tile.
  SetBoard({1, 2, 3, 4, 0, 5, 6, 7, 8});
  const NearCase cases[] = {
      {1, 1, 1, 9, 1, 0},  // left first
      {2, 1, 1, 9, 0, 1},  // up second
      {3, 1, 1, 9, 1, 2},
      {4, 1, 1, 9, 2, 1},  // below last
      {1, 1, 1, 4, 0, 1},  // tile 4 at row 1, column 0 passed over
      {3, 1, 1, 2, 2, 1},  // tile 2 at row 0, column 1 passed over: below is third
      {1, 0, 0, 9, 0, 1},  // a corner has no left or up
      {2, 0, 0, 9, 1, 0},
      {1, 1, 0, 9, 0, 0},  // column 0: up comes first
      {1, 2, 2, 9, 2, 1},
      {2, 2, 2, 9, 1, 2},
      {1, 2, 2, 7, 1, 2},  // tile 7 at row 2, column 1 passed over
  };
  for (const NearCase& c : cases) {
    std::int16_t i = -1, j = -1;
    Near(c.n, c.crow, c.ccol, c.Fish, i, j);
    EXPECT_EQ(i, c.i) << "Near(" << c.n << ", " << c.crow << ", " << c.ccol << ", " << c.Fish << ")";
    EXPECT_EQ(j, c.j) << "Near(" << c.n << ", " << c.crow << ", " << c.ccol << ", " << c.Fish << ")";
  }
}

TEST(CheckBoard, FirstMoveIsLeftOfTheEmptyCellElseAboveElseRight) {
  struct {
    std::int16_t empty, i0, j0;
  } cases[] = {
      {0, 0, 1},  // row 0, column 0: the tile to its right
      {3, 0, 0},  // column 0: the tile above
      {6, 1, 0},
      {1, 0, 0},  // anywhere else: the tile to its left
      {2, 0, 1},
      {4, 1, 0},
      {8, 2, 1},
  };
  for (const auto& c : cases) {
    std::int16_t tile = 1;
    for (std::int16_t k = 0; k < 9; k++) a[k / 3][k % 3] = k == c.empty ? 0 : tile++;
    std::int16_t i0 = -1, j0 = -1;
    CheckBoard(i0, j0);
    EXPECT_EQ(i0, c.i0) << "empty cell " << c.empty;
    EXPECT_EQ(j0, c.j0) << "empty cell " << c.empty;
  }
}

}  // namespace
