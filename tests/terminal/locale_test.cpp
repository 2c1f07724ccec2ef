// Text reaches the terminal in the locale's charset: its 8-bit charset
// where it names one, "?" for a glyph the charset lacks, UTF-8 where it is
// C or POSIX; a file gets code page 866 unchanged. The 8-bit locales are
// made for the test with localedef.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cp866.h"
#include "pty_terminal.h"
#include "temp_dir.h"

namespace {

struct Charset {
  const char* locale;  // made with localedef unless "C"
  const char* charset;
  std::string dom, most;      // "дом", "мост"
  std::string ok;             // "ОК"
  std::string arrow, bullet;  // "←", "•"
};

const Charset kCharsets[] = {
    {"ru_RU.KOI8-R", "KOI8-R", "\xC4\xCF\xCD", "\xCD\xCF\xD3\xD4", "\xEF\xEB", "?", "?"},
    {"ru_RU.CP1251", "CP1251", "\xE4\xEE\xEC", "\xEC\xEE\xF1\xF2", "\xCE\xCA", "?", "\x95"},
    {"ru_RU.ISO-8859-5", "ISO-8859-5", "\xD4\xDE\xDC", "\xDC\xDE\xE1\xE2", "\xBE\xBA", "?", "?"},
    {"C", "", "дом", "мост", "ОК", "←", "•"},
};

// The locale for a run, made in dir; "" when localedef cannot make it.
std::string MakeLocale(const Charset& c, const TempDir& dir) {
  if (std::string(c.charset).empty()) return "C";
  std::string cmd = "localedef -i ru_RU -f " + std::string(c.charset) + " " + dir.path() + "/" +
                    c.locale + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0 ? c.locale : "";
}

bool Holds(const Terminal& t, const std::string& bytes) {
  return t.Output().find(bytes) != std::string::npos;
}

TEST(Locale, TheScreenAndStandardOutputInTheLocalesCharset) {
  for (const Charset& c : kCharsets) {
    SCOPED_TRACE(c.locale);
    TempDir dir;
    std::string locale = MakeLocale(c, dir);
    if (locale.empty()) {
      GTEST_SKIP() << "localedef cannot make " << c.locale << " (is the locales package there?)";
    }
    std::vector<std::string> env = {"LOCPATH=" + dir.path(), "LC_ALL=" + locale};

    Terminal screen("frame_demo", {.env = env});
    ASSERT_TRUE(screen.WaitFor([&] { return screen.BlockedOnRead() && Holds(screen, "waiting"); }));
    EXPECT_TRUE(Holds(screen, c.dom + " -> " + c.most));
    EXPECT_TRUE(Holds(screen, "esc:" + c.arrow + "[2J bel:" + c.bullet));
    ASSERT_TRUE(screen.Press("x", [&] {
      return screen.Row(9).find("ENTER...") != std::string::npos;
    })) << screen.Dump();
    EXPECT_TRUE(Holds(screen, c.ok + "!"));
    ASSERT_TRUE(screen.Press("x", [&] { return screen.Exited(); }));
    EXPECT_EQ(screen.WaitExit(), 0);

    Terminal out("stream_demo", {.args = {"p"}, .env = env});
    EXPECT_EQ(out.WaitExit(), 0);
    EXPECT_TRUE(Holds(out, " " + c.dom + " " + c.arrow + "[2J" + c.bullet + " " + c.ok))
        << out.Output();

    // A file keeps the code page 866 bytes, whatever the locale.
    Terminal file("stream_demo", {.args = {"p"}, .env = env, .stdout_file = dir.path() + "/out"});
    EXPECT_EQ(file.WaitExit(), 0);
    EXPECT_EQ(dir.Read("out"), "\n дом \x1b[2J\x07 ОК\n"_866);
  }
}

}  // namespace
