// The dissimilarity measure of each variant (the shift measure of
// textfix2, textfix's position measure) over one table that gives both
// values, and against the model of tests/reference, which counts it another
// way, on every pair of short strings.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cp866.h"
#include "edits.h"
#include "reference/edit_measures.h"
#include "textfix.h"

namespace {

struct Pair {
  std::string s1, s2;
  int shift, position;
};

const Pair kPairs[] = {
    {"abc", "abc", 0, 0},
    {"abc", "acb", 2, 2},
    {"ab", "ba", 2, 2},
    {"abcd", "bcda", 4, 4},    // the run bcd pays its shift -1 once
    {"ab", "xab", 1, 3},       // a free target position before l1 costs nothing
    {"xab", "ab", 2, 3},
    {"ab", "ccb", 1, 3},       // the unpartnered 1 cancels the later +1
    {"a", "bcca", 5, 4},
    {"aaa", "a", 2, 2},
    {"a", "aaa", 2, 2},
    {"flaw", "lawn", 2, 4},
    {"lawn", "flaw", 2, 4},
    {"", "abc", 3, 3},
    {"abc", "", 3, 3},
    {"", "", 0, 0},
    {"кот"_866, "ток"_866, 4, 2},
    // Equal shifts are paid once wherever they stand, not only in a run.
    {"axby", "qazbyx", 5, 6},
};

using textfix::MAXLEN;

// A variant's measure, its column of the table and its model.
struct Measured {
  const textfix::Variant* v;
  int Pair::*column;
  int (*Model)(const std::string& s1, const std::string& s2);
};

const Measured kMeasures[] = {{&textfix::kTextfix2, &Pair::shift, reference::ShiftMeasure},
                              {&textfix::kTextfix, &Pair::position, reference::PositionMeasure}};

// gtest names a measure by its variant in the test's output.
void PrintTo(const Measured& m, std::ostream* os) { *os << m.v->Own.Name; }

class Measure : public ::testing::TestWithParam<Measured> {
 protected:
  std::int16_t (*strcomp)(const char* s1, const char* s2) = GetParam().v->strcomp;
  int Expected(const Pair& p) const { return p.*GetParam().column; }
  int Model(const std::string& s1, const std::string& s2) const { return GetParam().Model(s1, s2); }
};

TEST_P(Measure, Table) {
  for (const Pair& p : kPairs) {
    EXPECT_EQ(strcomp(p.s1.c_str(), p.s2.c_str()), Expected(p)) << p.s1 << " against " << p.s2;
    EXPECT_EQ(Model(p.s1, p.s2), Expected(p)) << "the model: " << p.s1 << " against " << p.s2;
  }
}

// Every string of up to five characters over three letters, against every
// other: repeated letters, shifts shared or not, runs, both tails.
TEST_P(Measure, AgreesWithTheModelOnAllShortStrings) {
  std::vector<std::string> all{""};
  for (std::size_t k = 0; k < all.size(); k++)
    if (all[k].size() < 5)
      for (char c : {'a', 'b', 'c'}) all.push_back(all[k] + c);
  int differ = 0;
  for (const std::string& s1 : all)
    for (const std::string& s2 : all) {
      int got = strcomp(s1.c_str(), s2.c_str()), want = Model(s1, s2);
      if (got != want && ++differ <= 10) ADD_FAILURE() << s1 << " against " << s2 << ": " << got << ", the model " << want;
    }
  EXPECT_EQ(differ, 0);
}

TEST_P(Measure, ZeroExactlyForEqualStringsAndNeitherStringChanges) {
  const std::string a = "\x80\xff\x01 text", b = "\x80\xff\x01 texT";
  std::string s1 = a, s2 = b;
  EXPECT_EQ(strcomp(s1.c_str(), s1.c_str()), 0);
  EXPECT_GT(strcomp(s1.c_str(), s2.c_str()), 0) << "bytes are compared, case and sign aside";
  EXPECT_EQ(s1, a);
  EXPECT_EQ(s2, b);
}

// The longest strings the search hands over: a trial copy one INS past a
// full working source, against a target as long.
TEST_P(Measure, TheLongestStrings) {
  std::string s1(MAXLEN + 1, 'x'), s2(MAXLEN + 1, 'x');
  EXPECT_EQ(strcomp(s1.c_str(), s2.c_str()), 0);
  s2[0] = 'y';
  EXPECT_GT(strcomp(s1.c_str(), s2.c_str()), 0);
  EXPECT_EQ(strcomp(std::string(MAXLEN + 1, 'x').c_str(), "x"), MAXLEN);
}

INSTANTIATE_TEST_SUITE_P(Variants, Measure, ::testing::ValuesIn(kMeasures),
                         [](const ::testing::TestParamInfo<Measured>& info) { return std::string(info.param.v->Own.Name); });

}  // namespace
