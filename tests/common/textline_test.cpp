/*
 * Checks line reading and writing with real files, most of the input going through Input, which
 * writes the bytes and opens them in text mode. The order of calls matters: a null result marks
 * the end, while feof after a successful read tells whether that line lacked a line end.
 */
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
    return Open(dir.Path("in.txt").c_str(), "rt");
  }
};

TEST_F(TextLine, ALineWithCrLfAndThenTheEnd) {
  char s[kLineSize] = "old";
  dos::FILE* f = Input("xyz\r\n");
  EXPECT_EQ(ReadStr(f, s), s);
  EXPECT_STREQ(s, "xyz");
  EXPECT_FALSE(dos::feof(f));
  EXPECT_EQ(ReadStr(f, s), nullptr);
  EXPECT_STREQ(s, "xyz") << "left as it was";
  EXPECT_TRUE(dos::feof(f));
  Close(f);
}

TEST_F(TextLine, ALastLineWithoutLineEndSetsTheEndAtOnce) {
  char s[kLineSize];
  dos::FILE* f = Input("xyz");
  EXPECT_EQ(ReadStr(f, s), s);
  EXPECT_STREQ(s, "xyz");
  EXPECT_TRUE(dos::feof(f));
  Close(f);
}

TEST_F(TextLine, EmptyLinesAndLongLines) {
  char s[kLineSize];
  // A line longer than the buffer is split over calls, not cut: the 200 characters come back as
  // 127 and then 73.
  dos::FILE* f = Input("\r\n" + std::string(200, 'w') + "\r\n");
  EXPECT_EQ(ReadStr(f, s), s);
  EXPECT_STREQ(s, "");
  EXPECT_EQ(ReadStr(f, s), s);
  EXPECT_EQ(std::string(s), std::string(127, 'w'));
  EXPECT_EQ(ReadStr(f, s), s);
  EXPECT_EQ(std::string(s), std::string(73, 'w'));
  Close(f);
}

TEST_F(TextLine, EveryTrailingCrAndLfIsStripped) {
  // A text-mode read already drops CR; strip them anyway when the buffer
  // held them before.
  char s[kLineSize] = "ab\r\r\n";
  dos::FILE* f = Input("");
  EXPECT_EQ(ReadStr(f, s), nullptr);
  EXPECT_STREQ(s, "ab");
  Close(f);
  // An empty string has no last character to look at, so stripping must stop at its start.
  char empty[kLineSize] = "";
  f = Input("");
  EXPECT_EQ(ReadStr(f, empty), nullptr);
  EXPECT_STREQ(empty, "");
  Close(f);
}

TEST_F(TextLine, AStreamWithoutTranslationStillGivesTheLine) {
  // Binary mode leaves both CRs in place, so three characters have to come off the end.
  dir.Write("raw.txt", "xyz\r\r\n");
  dos::FILE* f = Open(dir.Path("raw.txt").c_str(), "rb");
  char s[kLineSize];
  EXPECT_EQ(ReadStr(f, s), s);
  EXPECT_STREQ(s, "xyz");
  Close(f);
}

TEST_F(TextLine, WriteStrAddsCrLf) {
  dos::FILE* f = Open(dir.Path("out.txt").c_str(), "wt");
  EXPECT_EQ(WriteStr(f, "q"), 0);
  EXPECT_EQ(Close(f), 0);
  EXPECT_EQ(dir.Read("out.txt"), "q\r\n");
}

TEST_F(TextLine, CloseReportsAWriteThatFailed) {
  // This device can be opened but refuses data, so a buffered write may fail only when Close
  // flushes it.
  dos::FILE* f = Open("/dev/full", "wt");
  WriteStr(f, "lost");
  EXPECT_EQ(Close(f), EOF);
}

TEST_F(TextLine, OpenOfAMissingFileEndsThroughError2) {
  std::string missing = dir.Path("missing.txt");
  EXPECT_EXIT(Open(missing.c_str(), "rt"), ::testing::ExitedWithCode(2), "");
}

}  // namespace
