// wordlink2 run as a user runs it, with the transcript as its console:
// arguments, a word file in a temporary directory, keys from standard
// input (or its end), the exit status, "wordlink.txt" and every byte shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "cp866.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

// The line end goes before each line and none follows the last, so kDone can be appended directly.
// For the single empty word, Passes({""}) is a bare CR LF.
std::string Passes(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\r\n" + l;
  return out;
}

// Has to stay above kDone: these strings are initialised from top to bottom at start-up, and kDone
// is built from this one.
const std::string kNote = "\r\n Результаты в файле wordlink.txt!"_866;
const std::string kDone = kNote + Closing(0, "ОК"_866);
const std::string kUsage = Closing(1, "Linear cross-word. Give me file name as parameter");
const std::string kOpenError = Closing(2, "File open error");
const std::string kReadError = Closing(3, "Can't read string from this file");
const std::string kTooMany = Closing(4, "Too many words! Increase the value MAX_WORDS in program");

// Two digits keep each word three characters long. With final_line_end the text closes with a line
// end after the last word, which the program counts as one more, empty word: 49 lines then make 50
// words.
std::string Lines(int n, bool final_line_end) {
  std::string text;
  for (int i = 0; i < n; i++) {
    char w[16];
    std::snprintf(w, sizeof w, "w%02d", i);
    text += w;
    if (i + 1 < n || final_line_end) text += "\n";
  }
  return text;
}

// Each word begins with "w" and ends in a digit, so no word's tail matches another's head and the
// joined line is the plain concatenation: Joined(2) is "w00w01".
std::string Joined(int n) {  // the words of Lines never overlap
  std::string line = Lines(n, false);
  std::erase(line, '\n');
  return line;
}

// The rows of kCases fill this by position, so the order of the members matters. The link comes
// last with a default so that ordinary rows can leave it out.
struct Case {
  const char* name;
  std::optional<std::string> words;  // the file "in.txt"; none = no file
  std::vector<std::string> args;
  int status;
  std::optional<std::string> result;  // "wordlink.txt" afterwards; none = absent
  std::string transcript;
  const char* link = nullptr;  // "in.txt" is a symbolic link to this
};

// The closing "b" overlaps the "b" of "bc", so a join that kept the whole word adds just one "c",
// 121 characters in all.
const std::string kLong = std::string(119, 'a') + "b";  // 120 characters

// Each pass joins the words in one order, overlapping neighbours where they can, and the shortest
// line becomes the result. For "cd", "bc", "ab" the passes give "cdbcab" (6), "bcdab" (5) and
// "abcdbc" (6), so "bcdab" is written although the order ab, bc, cd would give "abcd".
const Case kCases[] = {
    {"three words", "ab\nbc\ncd", {"in.txt"}, 0, "abcd",
     Passes({"abcd", "bcabcd", "cdabc"}) + kDone},
    {"the best order is never reached", "cd\r\nbc\r\nab", {"in.txt"}, 0, "bcdab",
     Passes({"cdbcab", "bcdab", "abcdbc"}) + kDone},
    {"a final line end adds an empty word", "ab\nbc\ncd\n", {"in.txt"}, 0, "abcd",
     Passes({"abcd", "bcabcd", "bcabcd", "abcd", "abcd", "bcabcd", "bcabcd", "abcd", "abcd",
             "bcabcd", "bcabcd", "abcd"}) + kDone},
    {"two words: one pass", "bc\nab", {"in.txt"}, 0, "bcab", Passes({"bcab"}) + kDone},
    {"equal lengths keep the first order", "ab\ncd\nef", {"in.txt"}, 0, "abcdef",
     Passes({"abcdef", "cdabef", "efabcd"}) + kDone},
    {"a single word", "word", {"in.txt"}, 0, "word", Passes({"word"}) + kDone},
    {"an empty file is one empty word", "", {"in.txt"}, 0, "", Passes({""}) + kDone},
    {"Russian words join byte for byte", "дом\nмост"_866, {"in.txt"}, 0, "домост"_866,
     Passes({"домост"_866}) + kDone},
    {"a 120-character word is not cut", kLong + "\nbc", {"in.txt"}, 0, kLong + "c",
     Passes({kLong + "c"}) + kDone},
    {"a 200-character line is two whole words", std::string(127, 'a') + std::string(73, 'b'),
     {"in.txt"}, 0, std::string(127, 'a') + std::string(73, 'b'),
     Passes({std::string(127, 'a') + std::string(73, 'b')}) + kDone},
    {"49 lines", Lines(49, false), {"in.txt"}, 0, Joined(49), Passes({Joined(49)}) + kDone},
    {"35 words end after one pass", Lines(35, false), {"in.txt"}, 0, Joined(35),
     Passes({Joined(35)}) + kDone},
    {"49 lines and a line end are 50 words", Lines(49, true), {"in.txt"}, 4, std::nullopt, kTooMany},
    {"50 lines", Lines(50, false), {"in.txt"}, 4, std::nullopt, kTooMany},
    {"no argument", "ab", {}, 1, std::nullopt, kUsage},
    {"slash question mark", "ab", {"/?"}, 1, std::nullopt, kUsage},
    {"question mark", "ab", {"?"}, 1, std::nullopt, kUsage},
    {"a slash ahead of a file name", "ab", {"/in.txt"}, 1, std::nullopt, kUsage},
    {"a missing file", std::nullopt, {"in.txt"}, 2, std::nullopt, kOpenError},
    // A regular file whose first read fails (EIO): address 0 of the program.
    {"a read error", std::nullopt, {"in.txt"}, 3, std::nullopt, kReadError, "/proc/self/mem"},
};

TEST(Wordlink, Runs) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so a "wordlink.txt" found afterwards can only come from this
    // run.
    TempDir dir;
    // An empty string still writes a file; only nullopt leaves "in.txt" out. A row with a link
    // needs nullopt, since symlink fails when the name is already taken.
    if (c.words) dir.Write("in.txt", *c.words);
    if (c.link) {
      ASSERT_EQ(symlink(c.link, dir.Path("in.txt").c_str()), 0);
    }
    RunResult r = RunProgram("wordlink2", {.args = c.args, .dir = dir.path()});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.transcript) << "got:  " << Hex(r.out) << "\nwant: " << Hex(c.transcript);
    EXPECT_EQ(dir.Exists("wordlink.txt"), c.result.has_value());
    if (c.result) {
      std::string got = dir.Read("wordlink.txt");
      EXPECT_EQ(got, *c.result) << "got:  " << Hex(got) << "\nwant: " << Hex(*c.result);
    }
    // An error end leaves one line on standard error (the hard inputs check its words).
    EXPECT_EQ(r.err.empty(), c.status == 0) << r.err;
    // The first line end must also be the last byte, which proves there is exactly one line and
    // that it is complete.
    EXPECT_TRUE(r.err.empty() || (r.err.starts_with(std::string("wordlink2") + ": ") && r.err.find('\n') == r.err.size() - 1)) << r.err;
  }
}

// A leading dash does not mark an option, unlike the leading slash and the lone question mark that
// bring up the usage message in kCases.
TEST(Wordlink, AFileNameMayBeginWithADash) {
  TempDir dir;
  dir.Write("-words", "ab\nbc");
  RunResult r = RunProgram("wordlink2", {.args = {"-words"}, .dir = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Passes({"abc"}) + kDone) << Hex(r.out);
  EXPECT_EQ(dir.Read("wordlink.txt"), "abc");
}

// Both inputs count as 50 words and end with status 4. The older content must survive byte for
// byte, so the result file may not be opened for writing before the words are counted.
TEST(Wordlink, AFailureBeforeTheSearchLeavesAnOlderResult) {
  for (const std::string& words : {Lines(50, false), Lines(49, true)}) {
    TempDir dir;
    dir.Write("in.txt", words);
    dir.Write("wordlink.txt", "older\r\n");
    RunResult r = RunProgram("wordlink2", {.args = {"in.txt"}, .dir = dir.path()});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(dir.Read("wordlink.txt"), "older\r\n");
  }
}

TEST(Wordlink, IntoAPipeTheWaitsTakeNoKey) {
  // Nobody sees the prompts: both waits end at once, whatever the input holds.
  TempDir dir;
  dir.Write("in.txt", "ab");
  RunResult r = RunProgram("wordlink2", {.args = {"in.txt"}, .dir = dir.path(), .input = "\n\nmore"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Passes({"ab"}) + kDone);
}

// Words of one letter each make the joined line spell out the order, so the
// transcript shows every order the scheme evaluates.
TEST(Wordlink, TheSchemeEvaluatesLenFactorialHalvesOfOrders) {
  // passes is words!/2, for example 4!/2 = 12. distinct is lower from four words on because the
  // scheme comes back to orders it has already shown: those 12 passes show just 4 different lines.
  struct Count {
    int words, passes, distinct;
  };
  const Count counts[] = {{2, 1, 1},     {3, 3, 3},     {4, 12, 4},   {5, 60, 30},
                          {6, 360, 6},   {7, 2520, 84}, {8, 20160, 8}};
  for (const Count& c : counts) {
    SCOPED_TRACE(c.words);
    TempDir dir;
    std::string words;
    // No line end after the last letter, since it would add an empty word and change the number of
    // passes.
    for (int i = 0; i < c.words; i++) words += std::string(i ? "\n" : "") + static_cast<char>('a' + i);
    dir.Write("in.txt", words);
    RunResult r = RunProgram("wordlink2", {.args = {"in.txt"}, .dir = dir.path()});
    ASSERT_EQ(r.status, 0);
    // Must hold before the subtraction below, which would wrap round if the output were shorter
    // than kDone.
    ASSERT_TRUE(r.out.ends_with(kDone));
    std::string passes = r.out.substr(0, r.out.size() - kDone.size());
    std::vector<std::string> lines;
    // at stands on the CR LF that opens a line, and the search for the next one starts past it. In
    // "\r\nab\r\nba" the first turn takes "ab" and moves at to 4; the second finds no further CR
    // LF, takes "ba" up to the end and stops.
    for (std::size_t at = 0; at < passes.size();) {
      ASSERT_EQ(passes.compare(at, 2, "\r\n"), 0);
      std::size_t next = passes.find("\r\n", at + 2);
      if (next == std::string::npos) next = passes.size();
      lines.push_back(passes.substr(at + 2, next - at - 2));
      at = next;
    }
    EXPECT_EQ(static_cast<int>(lines.size()), c.passes);
    EXPECT_EQ(static_cast<int>(std::set<std::string>(lines.begin(), lines.end()).size()), c.distinct);
    std::string file_order = words;
    std::erase(file_order, '\n');
    EXPECT_EQ(lines[0], file_order);
    EXPECT_EQ(dir.Read("wordlink.txt"), lines[0]) << "no order is shorter than the first";
  }
}

}  // namespace
