#include "textfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "charset.h"
#include "cp866.h"
#include "decimal.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

class TextFile : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path(const char* name) { return dir.Path(name); }
  dos::FILE* OpenWith(const std::string& bytes, const char* mode = "rt") {
    dir.Write("in.txt", bytes);
    return dos::fopen(path("in.txt").c_str(), mode);
  }
  // One character read as a program reads text, through fgets; EOF at
  // the end of the data or on a read error.
  static int GetC(dos::FILE* f) {
    char c[2];
    return dos::fgets(c, sizeof c, f) == nullptr ? EOF : static_cast<unsigned char>(c[0]);
  }
  std::string ReadAll(dos::FILE* f) {
    std::string s;
    for (int c; (c = GetC(f)) != EOF;) s += static_cast<char>(c);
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
    EXPECT_EQ(GetC(f), EOF) << "the end stays the end";
    EXPECT_EQ(dos::fclose(f), 0);
  }
}

TEST_F(TextFile, EndOfFileIsSetOnlyByAReadThatFindsNoData) {
  char line[128] = "keep";
  // The line feed ends this read before the end of the file is met, so feof is still false; the
  // next read is the one that finds nothing.
  dos::FILE* f = OpenWith("xyz\r\n");
  ASSERT_EQ(dos::fgets(line, sizeof line, f), line);
  EXPECT_STREQ(line, "xyz\n");
  EXPECT_FALSE(dos::feof(f));
  EXPECT_EQ(dos::fgets(line, sizeof line, f), nullptr);
  EXPECT_TRUE(dos::feof(f));
  EXPECT_STREQ(line, "xyz\n") << "a read that finds nothing stores nothing";
  dos::fclose(f);

  // With no line feed to stop at, the same read runs into the end: it returns the text and sets
  // the indicator.
  f = OpenWith("xyz");
  ASSERT_EQ(dos::fgets(line, sizeof line, f), line);
  EXPECT_STREQ(line, "xyz");
  EXPECT_TRUE(dos::feof(f)) << "the read that met the end set it";
  dos::fclose(f);
}

TEST_F(TextFile, LineReadsStopAtTheLimit) {
  char line[128];
  // 128 bytes hold 127 characters and the terminator, so the second read gets the other 200 - 127
  // = 73 and the line feed.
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
  dos::fputs("\n", f);
  EXPECT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(dir.Read("out.txt"), "-2 q\r\na\r\nb\r\n");
}

// Pieces of every length, line feeds anywhere (at the buffer's edge too),
// written by fputs (whole or a character a call) and fprintf into a text and a binary file: the
// file holds the text with each LF as CR LF, or as it stands.
TEST_F(TextFile, WritesOfEveryShapeStoreTheirTextWhole) {
  std::mt19937 rng(1251);
  for (const char* mode : {"wt", "wb"}) {
    SCOPED_TRACE(mode);
    dos::FILE* f = dos::fopen(path("out.txt").c_str(), mode);
    ASSERT_NE(f, nullptr);
    std::string want;
    while (want.size() < 30000) {
      std::string piece(rng() % (rng() % 8 == 0 ? 9000 : 40), 'a');
      for (char& c : piece) c = "ab\n\r"[rng() % 4];
      switch (rng() % 3) {
        case 0: dos::fputs(piece.c_str(), f); break;
        case 1:
          for (char c : piece) dos::fputs(std::string(1, c).c_str(), f);
          break;
        default: dos::fprintf(f, "%s", piece.c_str()); break;
      }
      for (char c : piece) want += mode[1] == 't' && c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    ASSERT_EQ(dos::fclose(f), 0);
    ASSERT_EQ(dir.Read("out.txt"), want);
  }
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
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(dos::fopen(dir.Path("").c_str(), "rt"), nullptr) << "a directory";
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(dos::fopen("/dev/null", "rt"), nullptr) << "a device";
  EXPECT_EQ(errno, dos::kNotRegularFile);
  EXPECT_STREQ(dos::strerror(errno), "not a regular file");
}

TEST_F(TextFile, AFailedWriteMakesTheCloseFail) {
  // Linux refuses writes to this device with ENOSPC; as it is no regular file, it is written in
  // place, with no temporary file.
  dos::FILE* f = dos::fopen("/dev/full", "wt");
  ASSERT_NE(f, nullptr);
  // More than a buffer: the write fails already here.
  EXPECT_EQ(dos::fputs(std::string(20000, 'x').c_str(), f), EOF);
  // Cleared so that the ENOSPC below can only come from the close, which must report why the write
  // failed.
  errno = 0;  // what other calls leave meanwhile
  EXPECT_EQ(dos::fclose(f), EOF);
  EXPECT_EQ(errno, ENOSPC) << "the failed write's reason";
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
  EXPECT_EQ(GetC(f), 'x');
  EXPECT_EQ(dos::fscanint(f, &v), 1);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(dos::fscanint(f, &v), EOF);
  dos::fclose(f);

  f = OpenWith("-x");
  EXPECT_EQ(dos::fscanint(f, &v), 0);
  EXPECT_EQ(GetC(f), '-') << "a lone sign is given back too";
  dos::fclose(f);
}

// fscanint against the plain %d reading over the text as the reader
// delivers it (CR dropped and Ctrl-Z its end, or in binary mode the bytes
// as stored), on long random texts of numbers, blanks, signs, CRs and other
// bytes: numbers meet the buffer's edges, and every case the buffered scan
// leaves to the character-at-a-time one comes up.
TEST_F(TextFile, ScanIntAgreesWithThePlainReadingOfItsText) {
  struct Plain {
    std::string text;
    std::size_t at = 0;
    int unread[2] = {};
    int nunread = 0;
    int Get() {
      if (nunread > 0) return unread[--nunread];
      return at < text.size() ? static_cast<unsigned char>(text[at++]) : EOF;
    }
    void Unget(int c) {
      if (c != EOF && nunread < 2) unread[nunread++] = c;
    }
  };
  std::mt19937 rng(866);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool binary = round % 2 == 1;
    const std::string pieces = round % 4 < 2 ? "0123456789   \n\r\t-+x" : "0123456789   \n\r\t-+x\x1a";
    std::string text;
    const std::size_t size = 8000 + rng() % 12000;
    while (text.size() < size) {
      char c = pieces[rng() % pieces.size()];
      if (c == '\x1a' && rng() % 64 != 0) c = '7';
      text += c;
    }
    Plain plain;
    for (char c : text) {
      if (!binary && c == '\x1a') break;
      if (binary || c != '\r') plain.text += c;
    }
    dos::FILE* f = OpenWith(text, binary ? "rb" : "rt");
    ASSERT_NE(f, nullptr);
    for (int n = 0;; ++n) {
      std::int32_t want = -1, got = -1;
      int w = decimal::Scan(plain, &want);
      ASSERT_EQ(dos::fscanint(f, &got), w) << "number " << n;
      if (w == EOF) break;
      if (w == 1) {
        ASSERT_EQ(got, want) << "number " << n;
      } else {
        ASSERT_EQ(GetC(f), plain.Get()) << "the byte after number " << n;
      }
    }
    dos::fclose(f);
  }
}

// Unix text (DOSCLASSICS_TEXT=unix) at a UTF-8 locale, for one test.
class UnixTextFile : public TextFile {
 protected:
  void SetUp() override {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    charset::detail::unix_text = true;
  }
  void TearDown() override { charset::detail::unix_text = false; }
};

// A letter cut by the end of a block is read whole; the limit of a line
// read counts code page 866 bytes; the number scan reads converted text.
TEST_F(UnixTextFile, ReadingConvertsUtf8AcrossBlocks) {
  std::string letters;
  for (int i = 0; i < 5000; ++i) letters += "я";
  dos::FILE* f = OpenWith("x" + letters + "\r\n12 -7\n");  // the block ends inside the 4096th letter
  ASSERT_NE(f, nullptr);
  std::string want = "x" + std::string(5000, "я"_866[0]) + "\n";
  EXPECT_EQ(ReadAll(f).substr(0, want.size()), want);
  EXPECT_EQ(dos::ferror(f), 0);
  dos::fclose(f);

  f = OpenWith("x" + letters + "\n12 -7\n");
  char line[128];
  ASSERT_NE(dos::fgets(line, sizeof line, f), nullptr);
  EXPECT_EQ(std::string(line), "x" + std::string(126, "я"_866[0]));
  for (int i = 0; i < 5000 - 126; ++i) GetC(f);
  std::int32_t a = 0, b = 0;
  EXPECT_EQ(GetC(f), '\n');
  EXPECT_EQ(dos::fscanint(f, &a), 1);
  EXPECT_EQ(dos::fscanint(f, &b), 1);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -7);
  dos::fclose(f);
}

TEST_F(UnixTextFile, AReadStopsAtTextWithNoCodePage866Form) {
  struct Case {
    std::string stored, read, why;
  } cases[] = {
      {"ab\ncd€e\n", "ab\ncd", "line 2: \"€\" has no code page 866 form"},
      {"a\n\nb\xff", "a\n\nb", "line 3: \"\\377\" is not valid UTF-8"},
      {"ab\xd0", "ab", "line 1: \"\\320\" is not valid UTF-8"},
      {"\xc0\xaf", "", "line 1: \"\\300\" is not valid UTF-8"},  // an overlong "/"
      // A control or hidden character is quoted escaped, with its code point.
      {"a\xc2\x9b" "2J", "a", "line 1: \"\\302\\233\" (U+009B) has no code page 866 form"},
      {"ab\n\xe2\x80\xaeq", "ab\n", "line 2: \"\\342\\200\\256\" (U+202E) has no code page 866 form"},
      {"x\xef\xbb\xbf", "x", "line 1: \"\\357\\273\\277\" (U+FEFF) has no code page 866 form"},
      // The glyph of a control byte is no text: it would end the data,
      // split a line or vanish as that byte.
      {"a→b\nc\n", "a", "line 1: \"→\" is the glyph of control byte 0x1A, not text"},
      {"ab\nc◙d\n", "ab\nc", "line 2: \"◙\" is the glyph of control byte 0x0A, not text"},
      {"a♪b", "a", "line 1: \"♪\" is the glyph of control byte 0x0D, not text"},
      {"☺", "", "line 1: \"☺\" is the glyph of control byte 0x01, not text"},
      {"x⌂", "x", "line 1: \"⌂\" is the glyph of control byte 0x7F, not text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.stored));
    dos::FILE* f = OpenWith(c.stored);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), c.read);
    EXPECT_EQ(dos::ferror(f), 1);
    EXPECT_EQ(errno, dos::kUnreadableText);
    EXPECT_STREQ(dos::strerror(dos::kUnreadableText), c.why.c_str());
    dos::fclose(f);
  }
}

// A UTF-8 byte-order mark that begins the file is no text of it; one
// anywhere else is refused as any character without a code page 866 form.
TEST_F(UnixTextFile, ALeadingByteOrderMarkIsSkipped) {
  for (const std::string& stored : {std::string("\xef\xbb\xbf" "дом\n"), "\xef\xbb\xbf" "дом\n" + std::string(9000, 'x')}) {
    dos::FILE* f = OpenWith(stored);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f).substr(0, 4), "дом\n"_866);
    EXPECT_EQ(dos::ferror(f), 0);
    dos::fclose(f);
  }
  dos::FILE* f = OpenWith("\xef\xbb\xbf");
  EXPECT_EQ(ReadAll(f), "") << "a file of the mark alone is empty";
  EXPECT_EQ(dos::ferror(f), 0);
  dos::fclose(f);
  charset::detail::unix_text = false;
  f = OpenWith("\xef\xbb\xbf" "1");
  EXPECT_EQ(ReadAll(f), "\xef\xbb\xbf" "1") << "dos text: three code page 866 bytes";
  dos::fclose(f);
}

TEST_F(UnixTextFile, WritingStoresGlyphsAndLineFeeds) {
  dos::FILE* f = dos::fopen(path("out.txt").c_str(), "wt");
  ASSERT_NE(f, nullptr);
  dos::fputs("дом\nмост\r\n\rстол\r\r"_866, f);
  dos::fprintf(f, "%d ╔═╗\n\r"_866, 5);
  dos::fputs("end\r", f);
  ASSERT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(dir.Read("out.txt"), "дом\nмост\nстол\n5 ╔═╗\nend\n");
  // Every control byte but a tab, a line feed and the carriage returns
  // of the line rule is its glyph, as the screen shows it.
  f = dos::fopen(path("controls.txt").c_str(), "wt");
  ASSERT_NE(f, nullptr);
  dos::fputs("x\x1b[2Jy\t\x01\x1a\x7f\x07\x08\x0b\x0c\n", f);
  ASSERT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(dir.Read("controls.txt"), "x←[2Jy\t☺→⌂•◘♂♀\n");
  f = dos::fopen(path("bin.txt").c_str(), "wb");  // binary: as stored
  dos::fputs("дом\n"_866, f);
  ASSERT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(dir.Read("bin.txt"), "дом\n"_866);
}

// fcloseall finishes both streams as fclose would, so the files are in place under their names; a
// and b must not be used after it.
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
