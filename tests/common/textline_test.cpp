#include "textline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "temp_dir.h"

namespace {

class TextLine : public ::testing::Test {
 protected:
  TempDir dir;
  dos::FILE* Input(const std::string& bytes) {
    dir.Write("in.txt", bytes);
    return textline::Open(dir.Path("in.txt").c_str(), "rt");
  }
};

TEST_F(TextLine, ALineWithCrLfAndThenTheEnd) {
  char s[textline::kLineSize] = "old";
  dos::FILE* f = Input("xyz\r\n");
  EXPECT_EQ(textline::ReadStr(f, s), s);
  EXPECT_STREQ(s, "xyz");
  EXPECT_FALSE(dos::feof(f));
  EXPECT_EQ(textline::ReadStr(f, s), nullptr);
  EXPECT_STREQ(s, "xyz") << "left as it was";
  EXPECT_TRUE(dos::feof(f));
  textline::Close(f);
}

TEST_F(TextLine, ALastLineWithoutLineEndSetsTheEndAtOnce) {
  char s[textline::kLineSize];
  dos::FILE* f = Input("xyz");
  EXPECT_EQ(textline::ReadStr(f, s), s);
  EXPECT_STREQ(s, "xyz");
  EXPECT_TRUE(dos::feof(f));
  textline::Close(f);
}

TEST_F(TextLine, EmptyLinesAndLongLines) {
  char s[textline::kLineSize];
  dos::FILE* f = Input("\r\n" + std::string(200, 'w') + "\r\n");
  EXPECT_EQ(textline::ReadStr(f, s), s);
  EXPECT_STREQ(s, "");
  EXPECT_EQ(textline::ReadStr(f, s), s);
  EXPECT_EQ(std::string(s), std::string(127, 'w'));
  EXPECT_EQ(textline::ReadStr(f, s), s);
  EXPECT_EQ(std::string(s), std::string(73, 'w'));
  textline::Close(f);
}

TEST_F(TextLine, EveryTrailingCrAndLfIsStripped) {
  // A text-mode read already drops CR; strip them anyway when the buffer
  // held them before.
  char s[textline::kLineSize] = "ab\r\r\n";
  dos::FILE* f = Input("");
  EXPECT_EQ(textline::ReadStr(f, s), nullptr);
  EXPECT_STREQ(s, "ab");
  textline::Close(f);
  char empty[textline::kLineSize] = "";
  f = Input("");
  EXPECT_EQ(textline::ReadStr(f, empty), nullptr);
  EXPECT_STREQ(empty, "");
  textline::Close(f);
}

TEST_F(TextLine, AStreamWithoutTranslationStillGivesTheLine) {
  dir.Write("raw.txt", "xyz\r\r\n");
  dos::FILE* f = textline::Open(dir.Path("raw.txt").c_str(), "rb");
  char s[textline::kLineSize];
  EXPECT_EQ(textline::ReadStr(f, s), s);
  EXPECT_STREQ(s, "xyz");
  textline::Close(f);
}

TEST_F(TextLine, WriteStrAddsCrLf) {
  dos::FILE* f = textline::Open(dir.Path("out.txt").c_str(), "wt");
  EXPECT_EQ(textline::WriteStr(f, "q"), 0);
  EXPECT_EQ(textline::Close(f), 0);
  EXPECT_EQ(dir.Read("out.txt"), "q\r\n");
}

TEST_F(TextLine, CloseReportsAWriteThatFailed) {
  dos::FILE* f = textline::Open("/dev/full", "wt");
  textline::WriteStr(f, "lost");
  EXPECT_EQ(textline::Close(f), EOF);
}

TEST_F(TextLine, OpenOfAMissingFileEndsThroughError2) {
  std::string missing = dir.Path("missing.txt");
  EXPECT_EXIT(textline::Open(missing.c_str(), "rt"), ::testing::ExitedWithCode(2), "");
}

}  // namespace
