/*
 * Checks the digit sum on chosen values, then the program's whole output byte for byte, its exit
 * status included.
 */
#include <gtest/gtest.h>

#include "digitsum.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

using namespace samesum;

namespace {

TEST(Samesum, DigitSum) {
  const struct {
    std::int16_t n, s;
  } cases[] = {{0, 0}, {9, 9}, {10, 1}, {54, 9}, {100, 1}, {108, 9}, {189, 18}, {891, 18}};
  for (const auto& c : cases) EXPECT_EQ(sum(c.n), c.s) << "sum(" << c.n << ")";
}

// A line gives a number and its multiples by 2 to 9, which share its digit sum: 99 and 198 both
// give 18. No newline ends the output.
TEST(Samesum, WholeOutput) {
  // 27 is missing: 7 x 27 = 189 breaks its run of nines.
  const std::string want =
      "\n 18\t(36 54 72 90 108 126 144 162 )"
      "\n 45\t(90 135 180 225 270 315 360 405 )"
      "\n 90\t(180 270 360 450 540 630 720 810 )"
      "\n 99\t(198 297 396 495 594 693 792 891 )";
  RunResult r = RunProgram("samesum", {});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, want) << "got:\n" << Hex(r.out) << "want:\n" << Hex(want);
}

}  // namespace
