#include "textfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "temp_dir.h"

namespace {

class TextFile : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path(const char* name) { return dir.Path(name); }
  dos::FILE* OpenWith(const std::string& bytes) {
    dir.Write("in.txt", bytes);
    return dos::fopen(path("in.txt").c_str(), "rt");
  }
  std::string ReadAll(dos::FILE* f) {
    std::string s;
    for (int c; (c = dos::fgetc(f)) != EOF;) s += static_cast<char>(c);
    return s;
  }
};

TEST_F(TextFile, ReadingDropsEveryCrAndStopsAtCtrlZ) {
  struct Case {
    std::string stored, read;
  } cases[] = {
      {"ab\r\ncd\r\n", "ab\ncd\n"},
      {"a\rb\r\r\n", "ab\n"},
      {"\r\r\r", ""},
      {"ab\x1A" "cd\r\n", "ab"},
      {"\x1A", ""},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\x80\xFF\n", "\x80\xFF\n"},
  };
  for (const Case& c : cases) {
    dos::FILE* f = OpenWith(c.stored);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), c.read) << Hex(c.stored);
    EXPECT_TRUE(dos::feof(f));
    EXPECT_EQ(dos::fgetc(f), EOF) << "the end stays the end";
    EXPECT_EQ(dos::fclose(f), 0);
  }
}

TEST_F(TextFile, EndOfFileIsSetOnlyByAReadThatFindsNoData) {
  char line[128] = "keep";
  dos::FILE* f = OpenWith("xyz\r\n");
  ASSERT_EQ(dos::fgets(line, sizeof line, f), line);
  EXPECT_STREQ(line, "xyz\n");
  EXPECT_FALSE(dos::feof(f));
  EXPECT_EQ(dos::fgets(line, sizeof line, f), nullptr);
  EXPECT_TRUE(dos::feof(f));
  EXPECT_STREQ(line, "xyz\n") << "a read that finds nothing stores nothing";
  dos::fclose(f);

  f = OpenWith("xyz");
  ASSERT_EQ(dos::fgets(line, sizeof line, f), line);
  EXPECT_STREQ(line, "xyz");
  EXPECT_TRUE(dos::feof(f)) << "the read that met the end set it";
  dos::fclose(f);
}

TEST_F(TextFile, LineReadsStopAtTheLimit) {
  char line[128];
  dos::FILE* f = OpenWith(std::string(200, 'a') + "\n");
  ASSERT_NE(dos::fgets(line, sizeof line, f), nullptr);
  EXPECT_EQ(std::string(line), std::string(127, 'a'));
  ASSERT_NE(dos::fgets(line, sizeof line, f), nullptr);
  EXPECT_EQ(std::string(line), std::string(73, 'a') + "\n");
  dos::fclose(f);
}

TEST_F(TextFile, WritingStoresLineFeedsAsCrLf) {
  dos::FILE* f = dos::fopen(path("out.txt").c_str(), "wt");
  ASSERT_NE(f, nullptr);
  dos::fprintf(f, "%d %s\n", -2, "q");
  dos::fputs("a\nb", f);
  dos::fputc('\n', f);
  EXPECT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(dir.Read("out.txt"), "-2 q\r\na\r\nb\r\n");
}

TEST_F(TextFile, BinaryModeKeepsTheBytesAsStored) {
  dos::FILE* f = dos::fopen(path("raw").c_str(), "wb");
  dos::fputs("a\nb\x1A\r", f);
  EXPECT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(dir.Read("raw"), "a\nb\x1A\r");
  f = dos::fopen(path("raw").c_str(), "rb");
  EXPECT_EQ(ReadAll(f), "a\nb\x1A\r");
  dos::fclose(f);
}

TEST_F(TextFile, LongFormattedTextIsWrittenWhole) {
  std::string big(20000, 'z');
  dos::FILE* f = dos::fopen(path("out.txt").c_str(), "wt");
  dos::fprintf(f, "%s\n", big.c_str());
  EXPECT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(dir.Read("out.txt"), big + "\r\n");
}

TEST_F(TextFile, OnlyRegularFilesOpenForReading) {
  EXPECT_EQ(dos::fopen(path("missing").c_str(), "rt"), nullptr);
  EXPECT_EQ(dos::fopen(dir.Path("").c_str(), "rt"), nullptr) << "a directory";
  EXPECT_EQ(dos::fopen("/dev/null", "rt"), nullptr) << "a device";
  EXPECT_EQ(dos::fopen(dir.Path("").c_str(), "wt"), nullptr) << "a directory for writing";
}

TEST_F(TextFile, AFailedWriteMakesTheCloseFail) {
  dos::FILE* f = dos::fopen("/dev/full", "wt");
  ASSERT_NE(f, nullptr);
  dos::fputs("lost\n", f);
  EXPECT_EQ(dos::fclose(f), EOF);
}

TEST_F(TextFile, ScanIntReadsAsPercentD) {
  dos::FILE* f = OpenWith(" 12\r\n-3\t+4 99999999999 x7");
  std::int32_t v = 0;
  EXPECT_EQ(dos::fscanint(f, &v), 1);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(dos::fscanint(f, &v), 1);
  EXPECT_EQ(v, -3);
  EXPECT_EQ(dos::fscanint(f, &v), 1);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(dos::fscanint(f, &v), 1);
  EXPECT_EQ(v, INT32_MAX) << "clamped";
  v = 5;
  EXPECT_EQ(dos::fscanint(f, &v), 0);
  EXPECT_EQ(v, 5) << "no number, nothing stored";
  EXPECT_EQ(dos::fscanint(f, &v), 0) << "and the text stays unread";
  EXPECT_EQ(dos::fgetc(f), 'x');
  EXPECT_EQ(dos::fscanint(f, &v), 1);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(dos::fscanint(f, &v), EOF);
  dos::fclose(f);

  f = OpenWith("-x");
  EXPECT_EQ(dos::fscanint(f, &v), 0);
  EXPECT_EQ(dos::fgetc(f), '-') << "a lone sign is given back too";
  dos::fclose(f);
}

TEST_F(TextFile, CloseAllClosesEveryOpenFile) {
  dos::FILE* a = dos::fopen(path("a.txt").c_str(), "wt");
  dos::FILE* b = dos::fopen(path("b.txt").c_str(), "wt");
  dos::fputs("1\n", a);
  dos::fputs("2\n", b);
  EXPECT_EQ(dos::fcloseall(), 0);
  EXPECT_EQ(dir.Read("a.txt"), "1\r\n");
  EXPECT_EQ(dir.Read("b.txt"), "2\r\n");
}

}  // namespace
