// textfix2 and textfix run as a user runs them, with the transcript as
// their console: arguments, a two-line file in a temporary directory, keys
// from standard input (or its end), the exit status, the edit script and
// every byte shown.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cp866.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

struct Variant {
  const char* program;
  const char* result;      // the edit script's file
  std::string bar;         // the status bar, the transcript's first bytes
  std::string note;        // the closing line that names the result file
};

const Variant kTextfix2{"textfix2", "txtfix.txt",
                        Bar("String Processor. Needs DOS mode with cyrillic symbols for normal working"),
                        "\r\n Результаты в файле txtfix.txt!"_866};
const Variant kTextfix{"textfix", "textfix.txt", Bar("String Processor. Needs DOS mode for normal working"),
                       "\r\n Результаты в файле textfix.txt!"_866};

const std::string kOK = Closing(0, "ОК"_866);
const std::string kNotReached = Closing(4, "Target string not reached");
const std::string kUsage = Closing(1, "String processor. Give me file name as parameter");
const std::string kOpenError = Closing(2, "File open error");
const std::string kReadError = Closing(3, "Can't read 2 string from this file");

std::string Header(const std::string& s1, const std::string& s2) { return s1 + " -> " + s2 + "\r\n"; }

// An edit pass: the notes of its improving trials, each over the last,
// then the working source after the edit.
std::string Pass(const std::vector<std::string>& notes, const std::string& after) {
  std::string out;
  for (const std::string& n : notes) out += "\r " + n;
  return out + "  (" + after + ")\n";
}

std::string Tail(const std::vector<std::string>& commands) {
  std::string out;
  for (const std::string& c : commands) out += "\r " + c + "\n";
  return out;
}

// "DEL from" to "DEL to - 1": a DEL tail's commands.
std::vector<std::string> Dels(int from, int to) {
  std::vector<std::string> c;
  for (int i = from; i < to; i++) c.push_back("DEL " + std::to_string(i));
  return c;
}

std::vector<std::string> Script(const std::string& first, const std::vector<std::string>& edits,
                                const std::string& last) {
  std::vector<std::string> lines{first};
  lines.insert(lines.end(), edits.begin(), edits.end());
  lines.push_back(last);
  return lines;
}

struct Case {
  const char* name;
  const Variant* v;
  std::optional<std::string> input;  // the file "in.txt"; none = no file
  std::vector<std::string> args;
  int status;
  std::optional<std::vector<std::string>> script;  // the result file's lines; none = not written
  std::string console;                             // everything after the status bar
};

// Through a file a source line can have 126 characters (a 127th leaves the
// line end for the next read), and still the working source reaches 128:
// two INS edits, then the DEL tail at position 127.
const std::string kV = [] {
  std::string v;
  while (v.size() < 125) v += "wxyz"[v.size() % 4];
  return v;
}();
const std::string kQ = std::string(127, 'q');

// Cyrillic texts, named once: clang 14 cannot take these literals inside
// the long initializer below.
const std::string kKotTokFile = "кот\r\nток\r\n"_866;
const std::string kKot = "кот"_866, kTok = "ток"_866, kTot = "тот"_866;
const std::string kChn0T = "CHN 0 т"_866, kChn2K = "CHN 2 к"_866;

std::vector<Case> Cases() {
  const Variant* both[] = {&kTextfix2, &kTextfix};
  std::vector<Case> cases = {
      {"abc to acb", &kTextfix2, "abc\r\nacb\r\n", {"in.txt"}, 0, Script("abc", {"DEL 1   ", "INS 2 b"}, "acb"),
       Header("abc", "acb") + Pass({"DEL 1"}, "ac") + Tail({"INS 2 b"}) + kTextfix2.note + kOK},
      {"abc to acb", &kTextfix, "abc\r\nacb\r\n", {"in.txt"}, 0, Script("abc", {"DEL 1", "INS 2 b"}, "acb"),
       Header("abc", "acb") + Pass({"DEL 1"}, "ac") + Tail({"INS 2 b"}) + kTextfix.note + kOK},
      {"phone to stone repeats DEL 0", &kTextfix2, "phone\nstone\n", {"in.txt"}, 0,
       Script("phone", {"DEL 0   ", "DEL 0   ", "INS 0 s", "INS 1 t"}, "stone"),
       Header("phone", "stone") + Pass({"DEL 0"}, "hone") + Pass({}, "one") + Pass({"INS 0 s"}, "sone") +
           Pass({"INS 1 t"}, "stone") + kTextfix2.note + kOK},
      {"phone to stone", &kTextfix, "phone\nstone\n", {"in.txt"}, 0,
       Script("phone", {"CHN 0 s", "CHN 1 t"}, "stone"),
       Header("phone", "stone") + Pass({"CHN 0 s"}, "shone") + Pass({"CHN 1 t"}, "stone") + kTextfix.note + kOK},
      {"a to bdda cycles until the pass limit, not reached", &kTextfix2, "a\nbdda", {"in.txt"}, 4,
       Script("a", {"INS 0 b", "INS 0 b", "INS 0 b", "DEL 0   ", "DEL 0   ", "INS 0 b", "INS 0 b", "DEL 0   ",
                    "DEL 0   "}, "bdda"),
       Header("a", "bdda") + Pass({"DEL 0", "INS 0 b"}, "ba") + Pass({"INS 0 b"}, "bba") + Pass({}, "bbba") +
           Pass({"DEL 0"}, "bba") + Pass({}, "ba") + Pass({"INS 0 b"}, "bba") + Pass({}, "bbba") +
           Pass({"DEL 0"}, "bba") + Pass({}, "ba") + kTextfix2.note + kNotReached},
      {"a to bdda in three passes", &kTextfix, "a\nbdda", {"in.txt"}, 0,
       Script("a", {"INS 0 b", "INS 1 d", "INS 1 d"}, "bdda"),
       Header("a", "bdda") + Pass({"INS 0 b"}, "ba") + Pass({"INS 1 d"}, "bda") +
           Pass({"INS 0 b", "INS 1 d"}, "bdda") + kTextfix.note + kOK},
      {"ab to ddb: the first pass has nothing to repeat", &kTextfix2, "ab\nddb\n", {"in.txt"}, 4,
       Script("ab", {}, "ddb"), Header("ab", "ddb") + kTextfix2.note + kNotReached},
      {"ab to ddb", &kTextfix, "ab\nddb\n", {"in.txt"}, 0, Script("ab", {"INS 0 d", "CHN 1 d"}, "ddb"),
       Header("ab", "ddb") + Pass({"INS 0 d"}, "dab") + Pass({"CHN 1 d"}, "ddb") + kTextfix.note + kOK},
      {"Cyrillic letters are code page 866 bytes", &kTextfix2, kKotTokFile, {"in.txt"}, 0,
       Script(kKot, {kChn0T, kChn2K}, kTok),
       Header(kKot, kTok) + Pass({"DEL 0", "DEL 2", kChn0T}, kTot) +
           Pass({kChn2K}, kTok) + kTextfix2.note + kOK},
      {"Cyrillic letters are code page 866 bytes", &kTextfix, kKotTokFile, {"in.txt"}, 0,
       Script(kKot, {kChn0T, kChn2K}, kTok),
       Header(kKot, kTok) + Pass({kChn0T}, kTot) + Pass({kChn2K}, kTok) +
           kTextfix.note + kOK},
      {"the working source grows to 128 characters", &kTextfix, kV + "q\nab" + kV + "\n", {"in.txt"}, 0,
       Script(kV + "q", {"INS 0 a", "INS 1 b", "DEL 127"}, "ab" + kV),
       Header(kV + "q", "ab" + kV) + Pass({"INS 0 a"}, "a" + kV + "q") +
           Pass({"INS 0 a", "INS 1 b"}, "ab" + kV + "q") +
           Tail({"DEL 127"}) + kTextfix.note + kOK},
  };
  for (const Variant* v : both) {
    std::vector<Case> more = {
        {"abcdef to ab: the DEL tail at once", v, "abcdef\nab\n", {"in.txt"}, 0, Script("abcdef", Dels(2, 6), "ab"),
         Header("abcdef", "ab") + Tail(Dels(2, 6)) + v->note + kOK},
        {"an empty source", v, "\nxyz\n", {"in.txt"}, 0, Script("", {"INS 0 x", "INS 1 y", "INS 2 z"}, "xyz"),
         Header("", "xyz") + Tail({"INS 0 x", "INS 1 y", "INS 2 z"}) + v->note + kOK},
        {"an empty target", v, "abc\n\n", {"in.txt"}, 0, Script("abc", Dels(0, 3), ""),
         Header("abc", "") + Tail(Dels(0, 3)) + v->note + kOK},
        {"equal lines", v, "same\nsame\nmore\n", {"in.txt"}, 0, Script("same", {}, "same"),
         Header("same", "same") + v->note + kOK},
        {"a 127-character first line leaves its line end for the target", v, kQ + "\nab\n", {"in.txt"}, 0,
         Script(kQ, Dels(0, 127), ""), Header(kQ, "") + Tail(Dels(0, 127)) + v->note + kOK},
        {"a 130-character line is source and target", v, kQ + "qqq", {"in.txt"}, 0,
         Script(kQ, Dels(3, 127), "qqq"), Header(kQ, "qqq") + Tail(Dels(3, 127)) + v->note + kOK},
        {"a one-line file", v, "abc\n", {"in.txt"}, 3, std::nullopt, kReadError},
        {"an empty file", v, "", {"in.txt"}, 3, std::nullopt, kReadError},
        {"no argument", v, "abc\nacb\n", {}, 1, std::nullopt, kUsage},
        {"a slash", v, "abc\nacb\n", {"/x"}, 1, std::nullopt, kUsage},
        {"a question mark", v, "abc\nacb\n", {"?"}, 1, std::nullopt, kUsage},
        {"a missing file", v, std::nullopt, {"in.txt"}, 2, std::nullopt, kOpenError},
    };
    cases.insert(cases.end(), more.begin(), more.end());
  }
  return cases;
}

std::string ScriptBytes(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST(Textfix, Runs) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(std::string(c.v->program) + ": " + c.name);
    TempDir dir;
    if (c.input) dir.Write("in.txt", *c.input);
    RunResult r = RunProgram(c.v->program, {.args = c.args, .dir = dir.path()});
    EXPECT_EQ(r.status, c.status);
    std::string want = c.v->bar + c.console;
    EXPECT_EQ(r.out, want) << "got:  " << Hex(r.out) << "\nwant: " << Hex(want);
    EXPECT_EQ(dir.Exists(c.v->result), c.script.has_value());
    if (c.script) {
      std::string got = dir.Read(c.v->result), bytes = ScriptBytes(*c.script);
      EXPECT_EQ(got, bytes) << "got:  " << Hex(got) << "\nwant: " << Hex(bytes);
    }
    // An error end leaves one line on standard error (the hard inputs check its words).
    EXPECT_EQ(r.err.empty(), c.status == 0) << r.err;
    EXPECT_TRUE(r.err.empty() || (r.err.starts_with(std::string(c.v->program) + ": ") && r.err.find('\n') == r.err.size() - 1)) << r.err;
  }
}

TEST(Textfix, AFailureBeforeTheSearchLeavesAnOlderResult) {
  struct Early {
    std::optional<std::string> input;
    std::vector<std::string> args;
    int status;
  };
  const Early runs[] = {{"abc\n", {"in.txt"}, 3}, {"", {"in.txt"}, 3}, {std::nullopt, {"in.txt"}, 2},
                        {"abc\nacb\n", {}, 1}, {"abc\nacb\n", {"/in.txt"}, 1}};
  for (const Variant* v : {&kTextfix2, &kTextfix})
    for (const Early& e : runs) {
      SCOPED_TRACE(std::string(v->program) + " status " + std::to_string(e.status));
      TempDir dir;
      if (e.input) dir.Write("in.txt", *e.input);
      dir.Write(v->result, "older\r\n");
      RunResult r = RunProgram(v->program, {.args = e.args, .dir = dir.path()});
      EXPECT_EQ(r.status, e.status);
      EXPECT_EQ(dir.Read(v->result), "older\r\n");
    }
}

TEST(Textfix, IntoAPipeTheWaitsTakeNoKey) {
  // Nobody sees the prompts: both waits end at once, whatever the input holds.
  TempDir dir;
  dir.Write("in.txt", "ab\nab\n");
  RunResult r = RunProgram("textfix", {.args = {"in.txt"}, .dir = dir.path(), .input = "\r\rmore"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kTextfix.bar + Header("ab", "ab") + kTextfix.note + kOK);
}

// The search on lines given as arguments: lines no input file can carry.
struct Search {
  const char* program;  // the variant textfix_search runs
  std::string s1, s2;
  int status;
  std::vector<std::string> script;
  std::string console;
};

TEST(Textfix, SearchesBeyondWhatAFileHolds) {
  // A 127-character target, and a source of its last 126 characters and
  // one more: the first pass makes the working source 128 characters long.
  std::string target;
  while (target.size() < 127) target += "abcd"[target.size() % 4];
  std::string source = target.substr(1) + "z";
  // A working source that is full: the INS that would reach the target
  // has no room, so the search ends there, short of the target.
  std::string full(254, 'x');
  const Search searches[] = {
      {"textfix", source, target, 0, {source, "INS 0 a", "DEL 127", target},
       Header(source, target) + Pass({"INS 0 a"}, target + "z") + Tail({"DEL 127"})},
      {"textfix", full, "a" + full, 4, {full, "a" + full}, Header(full, "a" + full) + "\r INS 0 a"},
      {"textfix2", full, "a" + full, 4, {full, "a" + full}, Header(full, "a" + full) + "\r INS 0 a"},
  };
  for (const Search& s : searches) {
    SCOPED_TRACE(std::string(s.program) + " " + std::to_string(s.s1.size()));
    TempDir dir;
    RunResult r = RunProgram("textfix_search", {.args = {s.program, s.s1, s.s2}, .dir = dir.path()});
    EXPECT_EQ(r.status, s.status);
    EXPECT_EQ(r.out, s.console) << "got:  " << Hex(r.out) << "\nwant: " << Hex(s.console);
    std::string file = std::strcmp(s.program, "textfix") == 0 ? "textfix.txt" : "txtfix.txt";
    EXPECT_EQ(dir.Read(file), ScriptBytes(s.script));
  }
}

// Replays an edit script as its commands say: the working source it leaves.
std::string Replay(const std::vector<std::string>& lines) {
  std::string s = lines.front();
  for (std::size_t k = 1; k + 1 < lines.size(); k++) {
    const std::string& cmd = lines[k];
    std::size_t pos = std::stoul(cmd.substr(4));
    if (cmd.starts_with("DEL ")) {
      s.erase(std::min(pos, s.size() - 1), 1);
    } else if (cmd.starts_with("INS ")) {
      s.insert(pos, 1, cmd.back());
    } else {
      s.at(pos) = cmd.back();
    }
  }
  return s;
}

std::vector<std::string> Split(const std::string& file) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < file.size();) {
    std::size_t end = file.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// textfix always reaches the target; textfix2 reports whether it did.
TEST(Textfix, TheScriptLeadsWhereTheStatusSays) {
  std::mt19937 random(2024);
  const std::string alphabets[] = {"ab", "abc", "a b", "abcdefgh", "кот"_866};
  int reached2 = 0, missed2 = 0;
  for (int run = 0; run < 60; run++) {
    const std::string& a = alphabets[run % std::size(alphabets)];
    auto Word = [&] {
      std::string w(random() % 20, ' ');
      for (char& ch : w) ch = a[random() % a.size()];
      return w;
    };
    std::string s1 = Word(), s2 = Word();
    for (const Variant* v : {&kTextfix2, &kTextfix}) {
      SCOPED_TRACE(std::string(v->program) + ": " + Hex(s1) + " -> " + Hex(s2));
      TempDir dir;
      dir.Write("in.txt", s1 + "\n" + s2 + "\n");
      RunResult r = RunProgram(v->program, {.args = {"in.txt"}, .dir = dir.path()});
      std::vector<std::string> lines = Split(dir.Read(v->result));
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines.front(), s1);
      EXPECT_EQ(lines.back(), s2);
      bool reached = Replay(lines) == s2;
      if (v == &kTextfix) {
        EXPECT_TRUE(reached);
        EXPECT_EQ(r.status, 0);
      } else {
        EXPECT_EQ(r.status, reached ? 0 : 4);
        (reached ? reached2 : missed2)++;
      }
    }
  }
  EXPECT_GT(reached2, 0);
  EXPECT_GT(missed2, 0);
}

}  // namespace
