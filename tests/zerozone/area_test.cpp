#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "reference/zero_regions.h"
#include "zerozone.h"

using namespace zerozone;

namespace {

using Rows = std::vector<std::vector<int>>;

// Puts m into the top-left corner of a; the rest of a is 0, as at start,
// so a zero outside the block would show up in the count.
void Load(const Rows& m) {
  for (auto& row : a)
    for (auto& v : row) v = 0;
  for (std::size_t i = 0; i < m.size(); i++)
    for (std::size_t j = 0; j < m[i].size(); j++) a[i][j] = static_cast<std::int16_t>(m[i][j]);
}

std::int16_t Count(const Rows& m) {
  Load(m);
  return Area(static_cast<std::int16_t>(m.size()), static_cast<std::int16_t>(m[0].size()));
}

std::string Show(const Rows& m) {
  std::ostringstream s;
  for (const auto& row : m) {
    for (int v : row) s << v << ' ';
    s << '/';
  }
  return s.str();
}

TEST(Area, CountsEachRegionOfZerosOnce) {
  struct Case {
    Rows m;
    int count;
  } cases[] = {
      {{{1, 2}, {-3, 4}}, 0},
      {{{0, 0}, {0, 0}}, 1},
      {{{0, 1}, {1, 0}}, 1},
      {{{1, 0}, {0, 1}}, 1},
      {{{0, 1, 0}, {1, 1, 1}, {0, 1, 0}}, 4},
      {{{0, -1, 0}, {0, -1, 0}, {0, 0, 0}}, 1},
      // Arms that meet only through an up-right neighbour.
      {{{0, 1, 0}, {1, 0, 1}}, 1},
      // A comb: five labels issued, joined one by one along the bottom row.
      {{{0, 1, 0, 1, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1, 0, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
       1},
      // Two combs side by side: the joins must not run into each other.
      {{{0, 1, 0, 1, 1, 0, 1, 0}, {0, 0, 0, 1, 1, 0, 0, 0}}, 2},
      // A wide bowl whose right arm was labelled first reaches back left.
      {{{1, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 0, 1}, {1, 0, 0, 1, 1}}, 1},
      // Not a square: all columns take part, and none beyond them.
      {{{1, 1}, {1, 1}, {1, 1}}, 0},
      {{{1, 1, 1}, {1, 1, 1}}, 0},
      {{{1, 1, 0}, {1, 1, 0}}, 1},
      {{{1, 1}, {1, 1}, {0, 1}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Count(c.m), c.count) << Show(c.m);
}

TEST(Area, LabelsInOnePassWithTheUpperNeighbourFirst) {
  EXPECT_EQ(Count({{0, 1, 0}, {0, 1, 0}, {0, 0, 0}}), 1);
  std::int16_t want[3][3] = {{1, 0, 2}, {1, 0, 2}, {1, 1, 2}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) EXPECT_EQ(b[i][j], want[i][j]) << i << "," << j;
}

TEST(IsArea, AsksTheNeighboursInItsOrderAndOnlyInsideTheMatrix) {
  for (auto& row : b)
    for (auto& v : row) v = 0;
  b[1][0] = 6, b[0][1] = 5, b[2][2] = 8;
  EXPECT_EQ(IsArea(1, 1, 3, 3), 5) << "up before left";
  b[0][1] = 0;
  EXPECT_EQ(IsArea(1, 1, 3, 3), 6) << "left before down-right";
  b[1][0] = 0;
  EXPECT_EQ(IsArea(1, 1, 3, 3), 8);
  // Labels just outside a 3 x 2 matrix are not its cells' neighbours.
  EXPECT_EQ(IsArea(1, 1, 3, 2), 0);
  EXPECT_EQ(IsArea(1, 1, 2, 3), 0);
  EXPECT_EQ(IsArea(0, 0, 3, 3), 0);
}

TEST(Area, AgreesWithAFloodFill) {
  std::mt19937 rng(20240601);
  for (int run = 0; run < 300; run++) {
    int r = 2 + static_cast<int>(rng() % 99), c = 2 + static_cast<int>(rng() % 99);
    if (run < 10) r = c = 100;
    int zeros = 30 + static_cast<int>(rng() % 50);  // percent
    Rows m(r, std::vector<int>(c));
    for (auto& row : m)
      for (int& v : row) v = static_cast<int>(rng() % 100) < zeros ? 0 : 1 + static_cast<int>(rng() % 9);
    ASSERT_EQ(Count(m), reference::ZeroRegions(m)) << r << " x " << c << ", " << zeros << "% zeros";
    for (int i = 0; i < r; i++)
      for (int j = 0; j < c; j++) ASSERT_EQ(b[i][j] != 0, m[i][j] == 0) << i << "," << j;
  }
}

TEST(Area, LargestMatrices) {
  Rows grid(100, std::vector<int>(100, 1));
  for (int i = 0; i < 100; i += 2)
    for (int j = 0; j < 100; j += 2) grid[i][j] = 0;
  EXPECT_EQ(Count(grid), 2500);
  Rows zeros(100, std::vector<int>(100, 0));
  EXPECT_EQ(Count(zeros), 1);
  // Every other column of zeros, joined only in the last row: fifty labels
  // issued, one region.
  Rows comb(100, std::vector<int>(100, 0));
  for (int i = 0; i < 99; i++)
    for (int j = 1; j < 100; j += 2) comb[i][j] = 7;
  EXPECT_EQ(Count(comb), 1);
  EXPECT_EQ(b[0][98], 50);
}

}  // namespace
