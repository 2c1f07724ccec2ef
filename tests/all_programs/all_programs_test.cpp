// The programs' routines in one binary: a short name two programs share
// (zerozone's and tiles' a, tiles' and wordlink2's Len) is two things, and
// each program's routines work on its own state alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "board.h"
#include "digitsum.h"
#include "edits.h"
#include "game.h"
#include "wordlink.h"
#include "zerozone.h"

namespace {

TEST(AllPrograms, EachWorksOnItsOwnState) {
  // zerozone: a column of ones between two regions of zeros.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) zerozone::a[i][j] = j == 1 ? 1 : 0;
  // tiles: the goal board, and an empty move log.
  const std::int16_t goal[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 0}};
  std::memcpy(tiles::a, goal, sizeof goal);
  tiles::Len = 0;
  // wordlink2: three words whose last overlaps the tail of the first two.
  std::strcpy(wordlink::s[0], "pq");
  std::strcpy(wordlink::s[1], "r");
  std::strcpy(wordlink::s[2], "qrs");
  wordlink::Len = 3;
  const std::int16_t order[] = {1, 2, 3};

  EXPECT_EQ(zerozone::Area(3, 3), 2);
  EXPECT_EQ(tiles::Ok(), 1) << "zerozone's labelling reached the board of tiles";
  EXPECT_EQ(wordlink::StrLen(order), 4);
  EXPECT_STREQ(wordlink::Buf, "pqrs");
  EXPECT_EQ(tiles::Len, 0) << "wordlink2's word count is the move log's length";
  EXPECT_EQ(zerozone::a[0][1], 1);
  EXPECT_EQ(textfix::position::strcomp("abc", "abd"), 1);
  EXPECT_EQ(samesum::sum(189), 18);
}

}  // namespace
