// DOSCLASSICS_TEXT=unix: the transcript and the result file are the dos
// run's converted with iconv from code page 866 to the locale's charset,
// their lines as a dumb terminal shows them; the input file in the
// locale's charset (LF or CR LF) gives the run its code page 866 form
// gives. The 8-bit locale is made for the test with localedef.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <optional>
#include <string>
#include <vector>

#include "cp866.h"
#include "programs.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

// s from one charset to another, by iconv; none where iconv cannot.
std::optional<std::string> Iconv(const std::string& s, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(s.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(s.data());
  std::size_t in_left = s.size();
  char* at = out.data();
  std::size_t out_left = out.size();
  std::size_t r = iconv(cd, &in, &in_left, &at, &out_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

// The lines as a dumb terminal shows them: carriage returns after text,
// then a line feed or more text, one line feed; one at a line's start
// nothing.
std::string UnixLines(const std::string& s) {
  std::string out;
  bool text = false, returned = false;
  for (char c : s) {
    if (c == '\r') {
      returned = returned || text;
      continue;
    }
    if (returned) {
      returned = text = false;
      out += '\n';
      if (c == '\n') continue;
    }
    text = c != '\n';
    out += c;
  }
  return returned ? out + '\n' : out;
}

std::string CrLf(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

struct Program {
  const char* name;
  std::string input;  // in.txt, code page 866 with LF; "" for none
  std::optional<std::string> standard_input;
};

// The result file the build declares for the program; empty: none.
std::string ResultOf(const Program& p) { return std::string(suite::Named(p.name).result); }


std::string Letters(const char* letter, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += letter;
  return s;
}

std::vector<Program> Programs() {
  return {
      {"zerozone", "3 3\n0 1 0\n1 0 1\n0 0 1\n", std::nullopt},
      {"tiles", "3 3\n1 2 3\n4 5 6\n7 0 8\n", std::nullopt},
      {"wordlink2", "дом\nмост\nстол\nлом\n"_866, std::nullopt},
      {"textfix2", "привет мир\nпривед мор\n"_866, std::nullopt},
      {"textfix", "Ёлка и ель\nёлки и ели\n"_866, std::nullopt},
      // Lines as long as the limit lets them be (126 letters, 252 bytes
      // of UTF-8), and one letter longer, which the limit cuts.
      {"textfix2", Letters("ж"_866, 126) + "\n" + Letters("ж"_866, 125) + "ы\n"_866, std::nullopt},
      {"textfix2", Letters("ж"_866, 127) + "\n" + Letters("ж"_866, 127) + "\n", std::nullopt},
      {"choosek", "", "4\n2\n"},
      {"samesum", "", std::nullopt},
  };
}

struct Locale {
  const char* name;     // made with localedef unless it is C.UTF-8
  const char* charset;  // iconv's name for it
};

const Locale kLocales[] = {{"C.UTF-8", "UTF-8"}, {"ru_RU.KOI8-R", "KOI8-R"}};

// The locale's name for LC_ALL, made in dir where need be; "" when it cannot be.
std::string MakeLocale(const Locale& l, const TempDir& dir) {
  if (std::string(l.name) == "C.UTF-8") return l.name;
  std::string cmd = "localedef -i ru_RU -f " + std::string(l.charset) + " " + dir.path() + "/" + l.name +
                    " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0 ? l.name : "";
}

struct Outcome {
  RunResult r;
  std::string result;
};

// The program run with text (unset: the variable left out) in a directory
// of its own holding input as in.txt.
Outcome RunWith(const Program& p, const std::string& input, const std::vector<std::string>& env) {
  TempDir dir;
  std::vector<std::string> args = {"-u", "DOSCLASSICS_TEXT"};
  args.insert(args.end(), env.begin(), env.end());
  args.push_back(ProgramPath(p.name));
  if (!p.input.empty()) {
    dir.Write("in.txt", input);
    args.push_back("in.txt");
  }
  Outcome run{RunPath("/usr/bin/env", {.args = args, .dir = dir.path(), .input = p.standard_input}), ""};
  if (!ResultOf(p).empty()) run.result = dir.Read(ResultOf(p));
  return run;
}

TEST(UnixText, EachRunIsTheDosRunConverted) {
  for (const Locale& l : kLocales) {
    TempDir locales;
    std::string locale = MakeLocale(l, locales);
    if (locale.empty()) GTEST_SKIP() << "localedef cannot make " << l.name << " (is the locales package there?)";
    std::vector<std::string> env = {"LOCPATH=" + locales.path(), "LC_ALL=" + locale};
    for (const Program& p : Programs()) {
      Outcome dos = RunWith(p, p.input, env);
      std::optional<std::string> input = Iconv(p.input, "CP866", l.charset);
      std::optional<std::string> out = Iconv(UnixLines(dos.r.out), "CP866", l.charset);
      std::optional<std::string> result = Iconv(UnixLines(dos.result), "CP866", l.charset);
      ASSERT_TRUE(input && out && result) << p.name << ": iconv to " << l.charset;
      if (!ResultOf(p).empty()) {
        EXPECT_FALSE(dos.result.empty()) << p.name << " wrote no " << ResultOf(p);
      }
      for (const char* ends : {"LF", "CR LF"}) {
        SCOPED_TRACE(std::string(p.name) + " at " + l.name + ", input with " + ends);
        std::vector<std::string> unix_env = env;
        unix_env.push_back("DOSCLASSICS_TEXT=unix");
        Outcome unix = RunWith(p, ends[1] == 'F' ? *input : CrLf(*input), unix_env);
        EXPECT_EQ(unix.r.status, dos.r.status);
        EXPECT_EQ(unix.r.out, *out) << Hex(unix.r.out);
        EXPECT_EQ(unix.result, *result) << Hex(unix.result);
        EXPECT_EQ(unix.r.err, dos.r.err);
      }
    }
  }
}

// Every program the build declares has its run above.
TEST(UnixText, EveryProgramHasARun) {
  const std::vector<Program> programs = Programs();
  for (const suite::Program& program : suite::kPrograms)
    EXPECT_TRUE(std::any_of(programs.begin(), programs.end(), [&](const Program& p) { return p.name == program.name; }))
        << program.name << " has no run in Programs()";
}

// Each line the screen showed is one line, the status bar's (which ends in
// a lone carriage return) too, and a return at a line's start adds none.
TEST(UnixText, ATranscriptReadsLineByLine) {
  TempDir dir;
  dir.Write("in.txt", "abc\nacb\n");
  RunResult r = RunPath("/usr/bin/env", {.args = {"LC_ALL=C.UTF-8", "DOSCLASSICS_TEXT=unix", ProgramPath("textfix2"),
                                                  "in.txt"},
                                         .dir = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "      String Processor. Needs DOS mode with cyrillic symbols for normal working\n"
                   "abc -> acb\n DEL 1  (ac)\n INS 2 b\n\n Результаты в файле txtfix.txt!\n"
                   " Returned: 0:\n ОК!\n Press ENTER...");
  EXPECT_EQ(dir.Read("txtfix.txt"), "abc\nDEL 1   \nINS 2 b\nacb\n");
}

// A file saved with a UTF-8 byte-order mark reads as one without; an ESC
// byte read goes to the transcript and the result file as its glyph, ←, so
// that a later cat of either shows it and obeys nothing.
TEST(UnixText, AByteOrderMarkIsSkippedAndAControlByteShowsAsItsGlyph) {
  TempDir dir;
  dir.Write("in.txt", "\xef\xbb\xbf" "abc\nacb\n");
  RunResult r = RunPath("/usr/bin/env", {.args = {"LC_ALL=C.UTF-8", "DOSCLASSICS_TEXT=unix", ProgramPath("textfix2"),
                                                  "in.txt"},
                                         .dir = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.Read("txtfix.txt"), "abc\nDEL 1   \nINS 2 b\nacb\n");
  dir.Write("in.txt", "x\x1b[2Jy");
  r = RunPath("/usr/bin/env", {.args = {"LC_ALL=C.UTF-8", "DOSCLASSICS_TEXT=unix", ProgramPath("wordlink2"), "in.txt"},
                               .dir = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("\nx←[2Jy\n")) << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(dir.Read("wordlink.txt"), "x←[2Jy");
}

// DOSCLASSICS_TEXT set but empty is as unset, and --help and --version
// answer whatever its value: the help tells the values it takes.
TEST(UnixText, AnEmptyValueIsUnsetAndHelpAnswersAnyValue) {
  for (const suite::Program& p : suite::kPrograms) {
    const std::string program(p.name);
    SCOPED_TRACE(program);
    RunResult plain = RunProgram(program, {.args = {"--version"}});
    ASSERT_EQ(plain.status, 0);
    for (const char* value : {"", "cp866", "Unix"}) {
      SCOPED_TRACE(std::string("DOSCLASSICS_TEXT=\"") + value + "\"");
      for (const char* option : {"--help", "--version"}) {
        RunResult r = RunPath("/usr/bin/env", {.args = {std::string("DOSCLASSICS_TEXT=") + value, ProgramPath(program),
                                                        option}});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        if (std::string(option) == "--version") {
          EXPECT_EQ(r.out, plain.out);
        } else {
          EXPECT_NE(r.out.find("\nText: DOSCLASSICS_TEXT=unix "), std::string::npos) << r.out;
          EXPECT_NE(r.out.find("dos, empty or unset"), std::string::npos) << r.out;
        }
      }
    }
  }
  TempDir dir;
  dir.Write("in.txt", "abc\nacb\n");
  RunResult empty = RunPath("/usr/bin/env", {.args = {"DOSCLASSICS_TEXT=", ProgramPath("textfix2"), "in.txt"},
                                             .dir = dir.path()});
  const std::string empty_result = dir.Read("txtfix.txt");
  RunResult unset = RunProgram("textfix2", {.args = {"in.txt"}, .dir = dir.path()});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, unset.out);
  EXPECT_EQ(empty_result, dir.Read("txtfix.txt"));
  RunResult counts = RunPath("/usr/bin/env", {.args = {"DOSCLASSICS_TEXT=", ProgramPath("choosek")}, .input = "4\n2\n"});
  EXPECT_EQ(counts.status, 0);
  EXPECT_EQ(counts.err, "");
}

struct Refusal {
  const char* what;
  const char* program;
  std::string input;  // in.txt as stored
  const char* text;   // DOSCLASSICS_TEXT
  int status;
  std::string err;
};

TEST(UnixText, InputItCannotTakeAndAnUnknownValueEndTheRun) {
  const std::string unknown = ": DOSCLASSICS_TEXT is \"cp866\", not dos or unix\n";
  const Refusal rows[] = {
      {"no code page 866 form", "textfix", "привет\nпри€ед\n", "unix", 3,
       "textfix: in.txt: line 2: \"€\" has no code page 866 form\n"},
      {"not UTF-8", "wordlink2", "дом\nмост\nст\xffол\n", "unix", 3,
       "wordlink2: in.txt: line 3: \"\\377\" is not valid UTF-8\n"},
      {"cut at the end", "textfix2", "дом\nмост\xd0", "unix", 3,
       "textfix2: in.txt: line 2: \"\\320\" is not valid UTF-8\n"},
      {"the glyph of Ctrl-Z, which would end the data", "textfix2", "a→b\nab\n", "unix", 3,
       "textfix2: in.txt: line 1: \"→\" is the glyph of control byte 0x1A, not text\n"},
      {"a right-to-left override, quoted escaped", "textfix", "при\xe2\x80\xaeвет\nпривет\n", "unix", 3,
       "textfix: in.txt: line 1: \"\\342\\200\\256\" (U+202E) has no code page 866 form\n"},
      {"a C1 control, quoted escaped", "wordlink2", "дом\na\xc2\x9b" "2J\n", "unix", 3,
       "wordlink2: in.txt: line 2: \"\\302\\233\" (U+009B) has no code page 866 form\n"},
      {"a number in cp866", "zerozone", "3 3\n0 1 0\n1 0 1\n0 0 \x8e\n", "unix", 3,
       "zerozone: in.txt: line 4: \"\\216\" is not valid UTF-8\n"},
      {"unknown, zerozone", "zerozone", "3 3\n0 1 0\n1 0 1\n0 0 1\n", "cp866", 1, "zerozone" + unknown},
      {"unknown, tiles", "tiles", "3 3\n1 2 3\n4 5 6\n7 0 8\n", "cp866", 1, "tiles" + unknown},
      {"unknown, wordlink2", "wordlink2", "дом\n", "cp866", 1, "wordlink2" + unknown},
      {"unknown, textfix", "textfix", "дом\nдым\n", "cp866", 1, "textfix" + unknown},
      {"unknown, textfix2", "textfix2", "дом\nдым\n", "cp866", 1, "textfix2" + unknown},
      {"unknown, choosek", "choosek", "", "cp866", 3, "choosek: DOSCLASSICS_TEXT is \"cp866\", not dos or unix\n"},
      {"unknown, samesum", "samesum", "", "Unix", 3, "samesum: DOSCLASSICS_TEXT is \"Unix\", not dos or unix\n"},
      {"unknown, with control and hidden characters", "samesum", "", "u\x1b[2J\xe2\x80\xae" "x", 3,
       "samesum: DOSCLASSICS_TEXT is \"u\\033[2J\\342\\200\\256x\", not dos or unix\n"},
  };
  for (const Refusal& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    std::vector<std::string> args = {"LC_ALL=C.UTF-8", std::string("DOSCLASSICS_TEXT=") + row.text,
                                     ProgramPath(row.program)};
    if (!row.input.empty()) {
      dir.Write("in.txt", row.input);
      args.push_back("in.txt");
    }
    RunResult r = RunPath("/usr/bin/env", {.args = args, .dir = dir.path(), .input = "4\n2\n"});
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(dir.Read("in.txt"), row.input);  // no result file takes its place
  }
}

}  // namespace
