// What nobody checked, given to the programs: input files of every kind,
// result names that are links, devices, FIFOs or directories, a full file
// system, two runs at once, and standard output that fails. No program may
// crash or hang; each ends with the status and console it states, a result
// file is replaced whole or not at all, and nothing else is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <linux/fs.h>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <span>
#include <string>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "cp866.h"
#include "file_lock.h"
#include "full_file_system.h"
#include "programs.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* name;
  // Its result file, as the build declares it.
  std::string result() const { return std::string(suite::Named(name).result); }
  const char* ok;          // its success text as Error shows it
  std::string start;       // what it shows before it reads its input
  std::string open_error;  // its closing message for status 2
  std::string input;       // a problem it solves
  std::string output;      // the result file for it
  // The console between start and the result; none: as a successful run
  // shows it (the program's own table checks that).
  std::optional<std::string> working;
  std::string done;          // the console once the result is in place
  bool opens_first = false;  // the result is opened before the work is shown
};

const std::string kOpenError = Shown("Can't open this file");
const std::string kFileOpenError = Closing(2, "File open error");
const std::string kScriptShown = "abc -> acb\r\n\r DEL 1  (ac)\n\r INS 2 b\n";

const Program kZerozone{
    .name = "zerozone", .ok = "OK",
    .start = "\n Подсчет числа областей, состоящих из нулей"_866, .open_error = kOpenError,
    .input = "2 2 0 1 1 0", .output = "0 1 \r\n1 0 \r\n\r\n 1 областей, состоящих из нулей"_866,
    .working = "", .done = "\n See the ZEROZONE.TXT"};
const Program kTiles{
    .name = "tiles", .ok = "OK!", .start = "", .open_error = kOpenError,
    .input = "3 3 1 2 3 4 5 6 7 0 8",
    .output = "1 2 3 \r\n4 5 6 \r\n7 8 0 \r\n"
              "\r\n 7\r\n 4\r\n 5\r\n 2\r\n 3\r\n 6\r\n 2\r\n 3\r\n 6\r\n 2"
              "\r\n 3\r\n 6\r\n 2\r\n 3\r\n 6\r\n 5\r\n 4\r\n 7\r\n 8",
    .working = std::nullopt, .done = "\n See the TILES.TXT" + Shown("OK")};
const Program kWordlink{
    .name = "wordlink2", .ok = "\x8E\x8A!", .start = "",
    .open_error = kFileOpenError, .input = "ab\nbc\ncd", .output = "abcd",
    .working = "\r\nabcd\r\nbcabcd\r\ncdabc",
    .done = "\r\n Результаты в файле wordlink.txt!"_866 + Closing(0, "ОК"_866)};
const Program kTextfix2{
    .name = "textfix2", .ok = "\x8E\x8A!",
    .start = Bar("String Processor. Needs DOS mode with cyrillic symbols for normal working"),
    .open_error = kFileOpenError, .input = "abc\nacb\n",
    .output = "abc\r\nDEL 1   \r\nINS 2 b\r\nacb\r\n", .working = kScriptShown,
    .done = "\r\n Результаты в файле txtfix.txt!"_866 + Closing(0, "ОК"_866), .opens_first = true};
const Program kTextfix{
    .name = "textfix", .ok = "\x8E\x8A!",
    .start = Bar("String Processor. Needs DOS mode for normal working"),
    .open_error = kFileOpenError, .input = "abc\nacb\n",
    .output = "abc\r\nDEL 1\r\nINS 2 b\r\nacb\r\n", .working = kScriptShown,
    .done = "\r\n Результаты в файле textfix.txt!"_866 + Closing(0, "ОК"_866), .opens_first = true};

const Program* const kFilePrograms[] = {&kZerozone, &kTiles, &kWordlink, &kTextfix2, &kTextfix};

// The programs that take no file, as the build declares them (programs.h).
std::vector<std::string> ProgramsWithoutAFile() {
  std::vector<std::string> names;
  for (const suite::Program& program : suite::kPrograms)
    if (program.reads != suite::Reads::kFile) names.emplace_back(program.name);
  return names;
}

// Every program the build declares to read a file has its row above.
TEST(HardInputs, EveryProgramThatReadsAFileHasARow) {
  for (const suite::Program& program : suite::kPrograms) {
    if (program.reads != suite::Reads::kFile) continue;
    EXPECT_TRUE(std::any_of(std::begin(kFilePrograms), std::end(kFilePrograms),
                            [&](const Program* p) { return p->name == program.name; }))
        << program.name << " has no row in kFilePrograms";
  }
}

// kStdin: in.txt is a link to /dev/stdin, which is a pipe.
enum class Input { kFile, kDirectory, kUnreadable, kMissing, kFifo, kStdin };

struct Case {
  const char* what;
  const Program* program;
  std::string bytes;  // the input file
  int status;
  std::string message;  // must appear in what the program shows
  // The cause its line on standard error gives, after "PROGRAM: in.txt: ";
  // none: standard error stays empty.
  std::string cause;
  Input input = Input::kFile;
  std::optional<std::string> console;  // the whole console, where known
};

std::string Binary() {
  std::string s;
  for (int i = 0; i < 512; ++i) s += static_cast<char>(i % 7 == 0 ? 0 : 0x80 + i % 128);
  return s;
}

std::string LongLine() { return std::string(1 << 20, 'a'); }

const std::string kMatrixRead = "Read error!";
const std::string kMatrixSize = "Bad matrix size in this file!";
const std::string kOpen = "Can't open this file!";
const std::string kFileOpen = "File open error!";
const std::string kTooMany = "Too many words! Increase the value MAX_WORDS in program!";
const std::string kTwoLines = "Can't read 2 string from this file!";

const std::string kItem = "an item is missing or not a 16-bit number";
const std::string kFewerLines = "fewer than two lines";

std::string BadSize(const Program* p) {
  return p == &kTiles ? "bad matrix size (3 rows and 3 columns)" : "bad matrix size (2 to 100 rows and columns)";
}

std::vector<Case> Cases() {
  std::vector<Case> c;
  for (const Program* p : kFilePrograms) {
    c.insert(c.end(), {
        {"a directory", p, "", 2, "", "Is a directory", Input::kDirectory, p->start + p->open_error},
        {"a missing file", p, "", 2, "", "No such file or directory", Input::kMissing, p->start + p->open_error},
        {"a FIFO", p, "", 2, "", "not a regular file", Input::kFifo, p->start + p->open_error},
        {"/dev/stdin, a pipe", p, "", 2, "", "not a regular file", Input::kStdin, p->start + p->open_error},
        // A regular file whose first read fails (EIO): address 0 of the program.
        {"a read error", p, "", 3, "", "Input/output error", Input::kUnreadable},
    });
  }
  for (const Program* p : {&kZerozone, &kTiles})
    c.insert(c.end(), {
        {"NUL and high bytes", p, Binary(), 5, kMatrixSize, BadSize(p)},
        {"only CR bytes", p, std::string(100, '\r'), 5, kMatrixSize, BadSize(p)},
        {"Ctrl-Z in the middle", p, "3 3\r\n1 2 3\r\n\x1A 4 5 6 7 8 0\r\n", 3, kMatrixRead, kItem},
        {"a 1 MB line", p, LongLine(), 5, kMatrixSize, BadSize(p)},
        {"numbers beyond 16 bits", p, "3 3 1 2 3 4 5 6 7 0 65544", 3, kMatrixRead, kItem},
        {"sizes beyond 16 bits", p, "65539 65539 1 2 3 4 5 6 7 8 0", 5, kMatrixSize, BadSize(p)},
    });
  c.insert(c.end(), {
      {"no line end at the end", &kZerozone, "2 2\n0 1\n1 0", 0, "See the ZEROZONE.TXT", ""},
      {"no line end at the end", &kTiles, "3 3\n1 2 3\n4 5 6\n7 0 8", 0, "See the TILES.TXT", ""},
      {"not a game board", &kTiles, "3 3 1 2 3 4 5 6 7 8 8", 4, "This file does not contain a game matrix!",
       "not a game board (0 to 8, each once)"},
      // An odd permutation of the goal, which no moves reach.
      {"no solution", &kTiles, "3 3 2 3 4 1 0 5 6 7 8", 6, "Increase SIZE in program!!",
       "no solution at any depth (an odd permutation of the goal)"},
      {"no solution found", &kTiles, "3 3 7 8 2 1 0 4 6 3 5", 6, "Increase SIZE in program!!",
       "no solution within the search depth"},
  });
  c.insert(c.end(), {
      {"NUL and high bytes", &kWordlink, Binary(), 0, kWordlink.ok, ""},
      {"only CR bytes", &kWordlink, std::string(100, '\r'), 0, kWordlink.ok, ""},
      {"Ctrl-Z in the middle", &kWordlink, "ab\r\nbc\x1A" "cd\r\n", 0, kWordlink.ok, ""},
      {"a 1 MB line", &kWordlink, LongLine(), 4, kTooMany, "more than 49 words"},
      {"no line end at the end", &kWordlink, "ab\nbc", 0, kWordlink.ok, ""},
      {"numbers beyond 16 bits", &kWordlink, "99999999999\n-99999999999", 0, kWordlink.ok, ""},
  });
  for (const Program* p : {&kTextfix2, &kTextfix})
    c.insert(c.end(), {
        {"only CR bytes", p, std::string(100, '\r'), 3, kTwoLines, kFewerLines},
        {"one line", p, "abc\n", 3, kTwoLines, kFewerLines},
        {"Ctrl-Z in the middle", p, "abc\r\n\x1A" "abd\r\n", 3, kTwoLines, kFewerLines},
        {"a 1 MB line", p, LongLine(), 0, p->ok, ""},
        {"no line end at the end", p, "abc\nabd", 0, p->ok, ""},
        {"numbers beyond 16 bits", p, "99999999999\n99999999998", 0, p->ok, ""},
    });
  c.insert(c.end(), {
      {"NUL and high bytes", &kTextfix, Binary(), 0, kTextfix.ok, ""},
      {"the target not reached", &kTextfix2, "a\nbdda\n", 4, "Target string not reached!",
       "target string not reached"},
  });
  return c;
}

// The line an error end leaves on standard error, or none.
std::string ErrLine(const Program& p, const std::string& name, const std::string& cause) {
  return cause.empty() ? "" : std::string(p.name) + ": " + name + ": " + cause + "\n";
}

// Every file below dir with its bytes (a link as its target), except the
// result file.
std::map<std::string, std::string> Snapshot(const TempDir& dir, const std::string& except) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    std::string rel = fs::relative(e.path(), dir.path()).string();
    if (rel == except) continue;
    if (e.is_symlink()) files[rel] = "-> " + fs::read_symlink(e.path()).string();
    else files[rel] = e.is_regular_file() ? dir.Read(rel) : std::string("<dir>");
  }
  return files;
}

// The names in a directory.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(HardInputs, NoFileBreaksAProgram) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(std::string(c.program->name) + ": " + c.what);
    TempDir dir;
    if (c.input == Input::kDirectory) {
      fs::create_directory(dir.Path("in.txt"));
    } else if (c.input == Input::kUnreadable) {
      fs::create_symlink("/proc/self/mem", dir.Path("in.txt"));
    } else if (c.input == Input::kFile) {
      dir.Write("in.txt", c.bytes);
    } else if (c.input == Input::kFifo) {
      ASSERT_EQ(::mkfifo(dir.Path("in.txt").c_str(), 0644), 0);
    } else if (c.input == Input::kStdin) {
      fs::create_symlink("/dev/stdin", dir.Path("in.txt"));
    }
    dir.Write("other.txt", "not to be touched\r\n");
    auto before = Snapshot(dir, c.program->result());
    std::optional<std::string> input;
    if (c.input == Input::kStdin) input = c.program->input;
    RunResult r = RunProgram(c.program->name,
                             {.args = {"in.txt"}, .dir = dir.path(), .input = input, .timeout_seconds = 60});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << Hex(r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0));
    if (c.console) {
      EXPECT_EQ(r.out, *c.console) << "got:  " << Hex(r.out) << "\nwant: " << Hex(*c.console);
    }
    EXPECT_EQ(r.err, ErrLine(*c.program, "in.txt", c.cause));
    EXPECT_EQ(Snapshot(dir, c.program->result()), before);
    // Every failure here comes before the result is made, but a search
    // that ends short of its target, which writes its script first.
    EXPECT_EQ(dir.Exists(c.program->result()), c.status == 0 || (c.program->opens_first && c.status == 4));
  }
}

// The command line. An argument that asks for usage or the version is
// answered at once, unless a file has that name; an absolute path is a
// file name; "/?" and "?", DOS switches, stay refused by the framed
// programs, and name no file for the matrix programs.
TEST(Arguments, HelpVersionAndPaths) {
  const std::string kVersion = std::string(" (dosclassics) ") + DOSCLASSICS_VERSION + "\n";
  enum Shows { kUsage, kVersionLine, kRun, kFailure };
  struct Row {
    std::vector<std::string> args;  // "@" stands for the absolute path of in.txt
    const char* file;               // a file made to hold the program's input
    Shows shows;
    int status;            // of a failure: the matrix programs', then the framed programs'
    int framed_status;
    const char* name;      // what the line on standard error names; "" none
    const char* cause;     // of the matrix programs, then of the framed programs
    const char* framed_cause;
  };
  const Row rows[] = {
      {{"--help"}, nullptr, kUsage, 0, 0, "", "", ""},
      {{"-h"}, nullptr, kUsage, 0, 0, "", "", ""},
      {{"--version"}, nullptr, kVersionLine, 0, 0, "", "", ""},
      {{"--help"}, "--help", kRun, 0, 0, "", "", ""},
      {{"-h"}, "-h", kRun, 0, 0, "", "", ""},
      {{"--version"}, "--version", kRun, 0, 0, "", "", ""},
      {{"@"}, "in.txt", kRun, 0, 0, "", "", ""},
      {{"/?"}, "in.txt", kFailure, 2, 1, "/?", "No such file or directory", "expected a file name"},
      {{"?"}, "in.txt", kFailure, 2, 1, "?", "No such file or directory", "expected a file name"},
      {{"/in.txt"}, "in.txt", kFailure, 2, 1, "/in.txt", "No such file or directory", "expected a file name"},
      // A second slash makes a path, which fails to open as a relative name does.
      {{"/nonexistent-dir/in.txt"}, "in.txt", kFailure, 2, 2, "/nonexistent-dir/in.txt",
       "No such file or directory", "No such file or directory"},
      {{"/dev/null/in.txt"}, "in.txt", kFailure, 2, 2, "/dev/null/in.txt", "Not a directory", "Not a directory"},
      {{}, "in.txt", kFailure, 1, 1, "", "expected one file name", "expected a file name"},
      // "--" ends the options: what follows is the file's name, whatever it reads.
      {{"--", "-x"}, "-x", kRun, 0, 0, "", "", ""},
      {{"--", "--help"}, "--help", kRun, 0, 0, "", "", ""},
      {{"--", "--version"}, nullptr, kFailure, 2, 2, "--version", "No such file or directory",
       "No such file or directory"},
      {{"--", "?"}, "?", kRun, 0, 0, "", "", ""},
      {{"--", "/?"}, nullptr, kFailure, 2, 2, "/?", "No such file or directory", "No such file or directory"},
      {{"--", "--"}, "--", kRun, 0, 0, "", "", ""},
      {{"--"}, "in.txt", kFailure, 1, 1, "", "expected one file name", "expected a file name"},
      // A name reaches standard error with its control characters escaped
      // as ls -b shows them, and a backslash doubled; other bytes (UTF-8,
      // code page 866, a blank) as they are, but the UTF-8 form of a C1
      // control or of a hidden character (a direction override, a mark).
      {{"a\x1b[2Jb"}, "in.txt", kFailure, 2, 2, "a\\033[2Jb", "No such file or directory",
       "No such file or directory"},
      {{"\a\b\t\n\v\f\r\\\x01\x1f\x7f"}, "in.txt", kFailure, 2, 2,
       "\\a\\b\\t\\n\\v\\f\\r\\\\\\001\\037\\177", "No such file or directory",
       "No such file or directory"},
      {{"дом и \x84\x8E\x8C x\xC2\x9B" "2Jy"}, "in.txt", kFailure, 2, 2, "дом и \x84\x8E\x8C x\\302\\2332Jy",
       "No such file or directory", "No such file or directory"},
      {{"txt.\xE2\x80\xAE" "exe\xEF\xBB\xBF"}, "in.txt", kFailure, 2, 2, "txt.\\342\\200\\256exe\\357\\273\\277",
       "No such file or directory", "No such file or directory"},
  };
  for (const Program* p : kFilePrograms)
    for (const Row& row : rows) {
      std::string shown;
      for (const std::string& a : row.args) shown += " " + a;
      SCOPED_TRACE(std::string(p->name) + shown + (row.file ? std::string(", a file ") + row.file : ""));
      TempDir dir;
      if (row.file) dir.Write(row.file, p->input);
      std::vector<std::string> args = row.args;
      for (std::string& a : args)
        if (a == "@") a = dir.Path("in.txt");
      RunResult r = RunProgram(p->name, {.args = args, .dir = dir.path(), .timeout_seconds = 60});
      bool framed = p->ok[0] != 'O';
      switch (row.shows) {
        case kUsage:
          EXPECT_TRUE(r.out.starts_with("Usage: " + std::string(p->name) + " FILE\n")) << r.out;
          EXPECT_NE(r.out.find("\nInput: FILE holds "), std::string::npos) << r.out;
          EXPECT_NE(r.out.find("\nResult: " + std::string(p->result()) + " in the current directory"),
                    std::string::npos) << r.out;
          EXPECT_NE(r.out.find("\nText: DOSCLASSICS_TEXT=unix "), std::string::npos) << r.out;
          EXPECT_TRUE(r.out.ends_with("\nManual: man " + std::string(p->name) + "\n")) << r.out;
          for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
            EXPECT_LE(end - at, 79u) << "within 79 columns: " << r.out.substr(at, end - at);
          break;
        case kVersionLine:
          EXPECT_EQ(r.out, p->name + kVersion);
          break;
        case kRun:
          EXPECT_EQ(dir.Read(p->result()), p->output) << Hex(dir.Read(p->result()));
          EXPECT_TRUE(r.out.ends_with(p->done)) << Hex(r.out);
          break;
        case kFailure:
          break;
      }
      int status = framed ? row.framed_status : row.status;
      EXPECT_EQ(r.status, status);
      if (row.shows != kRun) {
        EXPECT_FALSE(dir.Exists(p->result()));
      }
      std::string cause = framed ? row.framed_cause : row.cause;
      std::string err = cause.empty() ? "" : std::string(p->name) + ": " + (*row.name ? std::string(row.name) + ": " : "") + cause + "\n";
      EXPECT_EQ(r.err, err);
    }
  // The programs that take no file answer always, and otherwise run as
  // they do without arguments.
  for (const std::string& p : ProgramsWithoutAFile()) {
    SCOPED_TRACE(p);
    TempDir dir;
    for (const char* name : {"--help", "-h", "--version"}) dir.Write(name, "4\n2\n");
    for (const char* arg : {"--help", "-h"}) {
      RunResult r = RunProgram(p, {.args = {arg}, .dir = dir.path()});
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, "Usage: " + std::string(p) + "\n" + r.out.substr(r.out.find('\n') + 1));
      EXPECT_NE(r.out.find("\nResult: on standard output only, no result file.\nText: DOSCLASSICS_TEXT=unix "),
                std::string::npos) << r.out;
      EXPECT_TRUE(r.out.ends_with("\nManual: man " + std::string(p) + "\n")) << r.out;
    }
    RunResult v = RunProgram(p, {.args = {"--version"}, .dir = dir.path()});
    EXPECT_EQ(v.out, p + kVersion);
    RunResult plain = RunProgram(p, {.dir = dir.path(), .input = "4\n2\n"});
    RunResult other = RunProgram(p, {.args = {"in.txt"}, .dir = dir.path(), .input = "4\n2\n"});
    EXPECT_EQ(other.status, plain.status);
    EXPECT_EQ(other.out, plain.out);
    // "--" is taken and changes nothing: what follows it is not an option.
    RunResult ended = RunProgram(p, {.args = {"--", "--help"}, .dir = dir.path(), .input = "4\n2\n"});
    EXPECT_EQ(ended.status, plain.status);
    EXPECT_EQ(ended.out, plain.out);
    EXPECT_EQ(dir.Exists("in.txt"), false);
  }
}

const std::string kOlder = "an older result\r\n";

// The console of a run of p on its problem, up to its result.
std::string Working(const Program& p) {
  if (p.working) return p.start + *p.working;
  TempDir dir;
  dir.Write("in.txt", p.input);
  RunResult r = RunProgram(p.name, {.args = {"in.txt"}, .dir = dir.path(), .timeout_seconds = 60});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.size() >= p.done.size() && r.out.ends_with(p.done)) << Hex(r.out);
  return r.out.substr(0, r.out.size() - std::min(r.out.size(), p.done.size()));
}

int Mode(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

struct stat Stat(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// An ACL giving user 1234 read and write beside the owner, as the
// system.posix_acl_access attribute stores it: a version, then each
// entry's tag, permissions and id, little-endian.
std::string Acl() {
  std::string acl;
  auto put = [&acl](unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) acl += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  const unsigned kNone = 0xFFFFFFFF;
  // The owner, user 1234, the owning group, the mask, the others.
  const unsigned entries[][3] = {
      {0x01, 6, kNone}, {0x02, 6, 1234}, {0x04, 4, kNone}, {0x10, 6, kNone}, {0x20, 0, kNone}};
  for (const auto& e : entries) {
    put(e[0], 2);
    put(e[1], 2);
    put(e[2], 4);
  }
  return acl;
}

// The value of an extended attribute, or "" when it is not there.
std::string Attribute(const std::string& path, const char* name) {
  char value[256];
  ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  return n > 0 ? std::string(value, static_cast<std::size_t>(n)) : "";
}

// Whether the file system of the test directories takes extended
// attributes and ACLs; where it does not, only the result is checked.
bool attributes_taken = false;

// What the result file's name is before a run, and what must hold after
// it besides the status and the console.
struct NameState {
  std::string what;
  std::function<void(const TempDir& dir, const std::string& result)> prepare;
  int status;
  const char* cause;  // what the line on standard error gives; "" for none
  std::function<void(const TempDir& dir, const Program& p)> check;
  bool as_nobody = false;  // file modes bind even a run by root
  bool refused = false;    // the open fails (not a later write)
  int as_user = -1;        // run by root as this user (and group)
};

const NameState kNameStates[] = {
    {"absent: a new file, 0666 less the umask", [](const TempDir&, const std::string&) {}, 0, "",
     [](const TempDir& dir, const Program& p) {
       EXPECT_EQ(dir.Read(p.result()), p.output) << Hex(dir.Read(p.result()));
       EXPECT_EQ(Mode(dir.Path(p.result())), 0640);
     }},
    {"an older file with mode 0600: replaced, the mode kept",
     [](const TempDir& dir, const std::string& result) {
       dir.Write(result, kOlder);
       ::chmod(dir.Path(result).c_str(), 0600);
     },
     0, "",
     [](const TempDir& dir, const Program& p) {
       EXPECT_EQ(dir.Read(p.result()), p.output) << Hex(dir.Read(p.result()));
       EXPECT_EQ(Mode(dir.Path(p.result())), 0600);
     }},
    {"a link to a file: the file replaced in its directory, the link kept",
     [](const TempDir& dir, const std::string& result) {
       fs::create_directory(dir.Path("keep"));
       dir.Write("keep/real.txt", kOlder);
       fs::create_symlink("keep/real.txt", dir.Path(result));
     },
     0, "",
     [](const TempDir& dir, const Program& p) {
       EXPECT_EQ(fs::read_symlink(dir.Path(p.result())), "keep/real.txt");
       EXPECT_EQ(dir.Read("keep/real.txt"), p.output) << Hex(dir.Read("keep/real.txt"));
       EXPECT_EQ(Names(dir.Path("keep")), std::set<std::string>{"real.txt"});
     }},
    {"a link to /dev/full", [](const TempDir& dir, const std::string& result) {
       fs::create_symlink("/dev/full", dir.Path(result));
     },
     2, "No space left on device",
     [](const TempDir& dir, const Program& p) {
       EXPECT_EQ(fs::read_symlink(dir.Path(p.result())), "/dev/full");
       EXPECT_TRUE(fs::is_character_file("/dev/full"));
     }},
    {"a FIFO without a reader: refused at once", [](const TempDir& dir, const std::string& result) {
       ASSERT_EQ(::mkfifo(dir.Path(result).c_str(), 0644), 0);
     },
     2, "No such device or address", [](const TempDir& dir, const Program& p) { EXPECT_TRUE(fs::is_fifo(dir.Path(p.result()))); }, false,
     true},
    {"a directory",
     [](const TempDir& dir, const std::string& result) { fs::create_directory(dir.Path(result)); },
     2, "Is a directory",
     [](const TempDir& dir, const Program& p) {
       EXPECT_TRUE(fs::is_directory(dir.Path(p.result())));
       EXPECT_TRUE(fs::is_empty(dir.Path(p.result())));
     },
     false, true},
    // The older file itself may be written by anyone: only the directory
    // refuses a new name beside it.
    {"a read-only directory, the file writable: written in place",
     [](const TempDir& dir, const std::string& result) {
       dir.Write(result, kOlder);
       ::chmod(dir.Path(result).c_str(), 0666);
       ::chmod(dir.path().c_str(), 0555);
     },
     0, "",
     [](const TempDir& dir, const Program& p) {
       ::chmod(dir.path().c_str(), 0755);
       EXPECT_EQ(dir.Read(p.result()), p.output) << Hex(dir.Read(p.result()));
       EXPECT_EQ(Mode(dir.Path(p.result())), 0666);
     },
     true},
    {"a file with a second name: written in place, both names see the result",
     [](const TempDir& dir, const std::string& result) {
       dir.Write(result, kOlder);
       fs::create_directory(dir.Path("keep"));
       ASSERT_EQ(::link(dir.Path(result).c_str(), dir.Path("keep/other.txt").c_str()), 0);
     },
     0, "",
     [](const TempDir& dir, const Program& p) {
       EXPECT_EQ(dir.Read(p.result()), p.output) << Hex(dir.Read(p.result()));
       EXPECT_EQ(dir.Read("keep/other.txt"), p.output);
       EXPECT_EQ(Stat(dir.Path(p.result())).st_ino, Stat(dir.Path("keep/other.txt")).st_ino);
     }},
    {"an older file with an ACL and an extended attribute: both kept",
     [](const TempDir& dir, const std::string& result) {
       dir.Write(result, kOlder);
       ::chmod(dir.Path(result).c_str(), 0640);
       std::string name = dir.Path(result), acl = Acl();
       attributes_taken =
           ::setxattr(name.c_str(), "user.note", "kept", 4, 0) == 0 &&
           ::setxattr(name.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
     },
     0, "",
     [](const TempDir& dir, const Program& p) {
       std::string name = dir.Path(p.result());
       EXPECT_EQ(dir.Read(p.result()), p.output) << Hex(dir.Read(p.result()));
       if (!attributes_taken) return;
       EXPECT_EQ(Attribute(name, "user.note"), "kept");
       EXPECT_EQ(Attribute(name, "system.posix_acl_access"), Acl());
       EXPECT_EQ(Mode(name), 0660) << "the group bits are the ACL's mask";
     }},
    {"a directory with a default ACL, an older file without one: none added",
     [](const TempDir& dir, const std::string& result) {
       dir.Write(result, kOlder);
       ::chmod(dir.Path(result).c_str(), 0640);
       std::string acl = Acl();
       attributes_taken =
           ::setxattr(dir.path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) == 0;
     },
     0, "",
     [](const TempDir& dir, const Program& p) {
       std::string name = dir.Path(p.result());
       EXPECT_EQ(dir.Read(p.result()), p.output) << Hex(dir.Read(p.result()));
       if (!attributes_taken) return;
       EXPECT_EQ(Attribute(name, "system.posix_acl_access"), "");
       EXPECT_EQ(Mode(name), 0640);
     }},
    // The ACL a file made there with 0666 gets, whatever the umask: the
    // default one whole, its mask included.
    {"absent, a directory with a default ACL: the new file gets it",
     [](const TempDir& dir, const std::string&) {
       std::string acl = Acl();
       attributes_taken =
           ::setxattr(dir.path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) == 0;
     },
     0, "",
     [](const TempDir& dir, const Program& p) {
       std::string name = dir.Path(p.result());
       EXPECT_EQ(dir.Read(p.result()), p.output) << Hex(dir.Read(p.result()));
       if (!attributes_taken) return;
       EXPECT_EQ(Attribute(name, "system.posix_acl_access"), Acl());
       EXPECT_EQ(Mode(name), 0660);
     }},
};

// An older result of another owner or group, which only root can set up:
// the directory's mode, the file's owner, group and mode, and the user who
// runs the program (-1: root). Each is kept, by the rename or by a writing
// in place.
struct OwnedName {
  const char* what;
  mode_t dir_mode;  // 0: as the test directory is made
  uid_t uid;
  gid_t gid;
  mode_t file_mode;
  int as_user;
};

const OwnedName kOwnedNames[] = {
    {"another user's file, run by root: its owner, group and mode kept", 0, 65534, 65534, 0604, -1},
    // The sticky directory refuses to let user 2002 rename over a file of
    // user 2001's, which 2002 may write all the same.
    {"a sticky directory, another user's writable file: written in place", 01777, 2001, 2001, 0666, 2002},
    // User 2002's own file, whose group 2003 (2002 is no member of it) may
    // write it: renamed over, it would have group 2002.
    {"the user's own file, of a group not the user's: written in place, the group kept", 0777, 2002, 2003, 0664,
     2002},
};

// A symbolic link of user 65534's in a shared directory (sticky, writable
// by all), leading to a file of root's: refused before anything is
// written, the file and the link as they were.
const NameState kForeignLinkName = {
    "another user's link in a shared directory: refused",
    [](const TempDir& dir, const std::string& result) {
      ::chmod(dir.path().c_str(), 01777);
      fs::create_directory(dir.Path("keep"));
      dir.Write("keep/root.txt", kOlder);
      ::chmod(dir.Path("keep/root.txt").c_str(), 0600);
      fs::create_symlink("keep/root.txt", dir.Path(result));
      ASSERT_EQ(::lchown(dir.Path(result).c_str(), 65534, 65534), 0);
    },
    2, "a link of another user in a shared directory",
    [](const TempDir& dir, const Program& p) {
      EXPECT_EQ(fs::read_symlink(dir.Path(p.result())), "keep/root.txt");
      EXPECT_EQ(dir.Read("keep/root.txt"), kOlder);
      struct stat st = Stat(dir.Path("keep/root.txt"));
      EXPECT_EQ(st.st_uid, 0u);
      EXPECT_EQ(st.st_mode & 07777, 0600u);
      EXPECT_EQ(Names(dir.Path("keep")), std::set<std::string>{"root.txt"});
    },
    false, true};

void CheckNameStates(std::span<const NameState> states) {
  mode_t saved = ::umask(027);
  for (const Program* p : kFilePrograms) {
    std::string working = Working(*p);
    for (const NameState& s : states) {
      SCOPED_TRACE(std::string(p->name) + ": " + s.what);
      TempDir dir;
      dir.Write("in.txt", p->input);
      ::chmod(dir.Path("in.txt").c_str(), 0644);
      s.prepare(dir, p->result());
      // A run as nobody needs a program nobody may reach, wherever the build is.
      TempDir bin;
      std::string program = ProgramPath(p->name);
      if (s.as_nobody || s.as_user >= 0) {
        ::chmod(bin.path().c_str(), 0755);
        fs::copy_file(program, bin.Path(p->name));
        program = bin.Path(p->name);
      }
      RunResult r = RunPath(program, {.args = {"in.txt"}, .dir = dir.path(), .timeout_seconds = 20,
                                      .as_nobody = s.as_nobody, .as_user = s.as_user});
      ASSERT_FALSE(r.timed_out);
      EXPECT_EQ(r.status, s.status) << "signal " << r.signal;
      std::string before = s.refused && p->opens_first ? p->start : working;
      std::string want = before + (s.status == 0 ? p->done : p->open_error);
      EXPECT_EQ(r.out, want) << "got:  " << Hex(r.out) << "\nwant: " << Hex(want);
      EXPECT_EQ(r.err, ErrLine(*p, p->result(), s.cause));
      s.check(dir, *p);
      std::set<std::string> names = Names(dir.path());
      names.erase("keep");
      EXPECT_EQ(names, (std::set<std::string>{"in.txt", p->result()})) << "no temporary file is left";
    }
  }
  ::umask(saved);
}

TEST(ResultFile, EveryStateOfItsName) { CheckNameStates(kNameStates); }

// The state an OwnedName stands for: the file set up, then found with
// the result and its owner, group and mode as they were.
NameState Owned(const OwnedName& o) {
  return {o.what,
          [o](const TempDir& dir, const std::string& result) {
            if (o.dir_mode != 0) ::chmod(dir.path().c_str(), o.dir_mode);
            dir.Write(result, kOlder);
            ASSERT_EQ(::chown(dir.Path(result).c_str(), o.uid, o.gid), 0);
            ::chmod(dir.Path(result).c_str(), o.file_mode);
          },
          0, "",
          [o](const TempDir& dir, const Program& p) {
            EXPECT_EQ(dir.Read(p.result()), p.output) << Hex(dir.Read(p.result()));
            struct stat st = Stat(dir.Path(p.result()));
            EXPECT_EQ(st.st_uid, o.uid);
            EXPECT_EQ(st.st_gid, o.gid);
            EXPECT_EQ(st.st_mode & 07777, o.file_mode);
          },
          false, false, o.as_user};
}

TEST(ResultFile, EveryStateOfAnotherUsersName) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user and running as one needs root";
  std::vector<NameState> states;
  for (const OwnedName& o : kOwnedNames) states.push_back(Owned(o));
  states.push_back(kForeignLinkName);
  CheckNameStates(states);
}

TEST(ResultFile, AFullFileSystemKeepsTheOlderResult) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  for (const Program* p : kFilePrograms) {
    SCOPED_TRACE(p->name);
    std::string working = Working(*p);
    TempDir dir;
    dir.Write("in.txt", p->input);
    FullFileSystem full(dir.Path("fs"));
    if (!full.mounted()) GTEST_SKIP() << "no tmpfs could be mounted here: " << std::strerror(errno);
    std::string older = std::string(3000, 'o') + "\r\n";  // the size of a fragment, to show a cut
    dir.Write("fs/" + std::string(p->result()), older);
    full.Fill();
    RunResult r = RunProgram(p->name, {.args = {"../in.txt"}, .dir = dir.Path("fs"), .timeout_seconds = 60});
    EXPECT_EQ(r.status, 2) << "signal " << r.signal;
    EXPECT_EQ(r.out, working + p->open_error) << Hex(r.out);
    EXPECT_EQ(r.err, ErrLine(*p, p->result(), "No space left on device"));
    EXPECT_EQ(dir.Read("fs/" + std::string(p->result())), older) << "byte for byte";
    EXPECT_EQ(Names(dir.Path("fs")), (std::set<std::string>{"filler", p->result()}))
        << "no temporary file is left";
  }
}

// Past the file size limit a write fails (EFBIG) and the run takes the
// path of any failed write: the older result stays, no temporary file.
TEST(ResultFile, AFileSizeLimitKeepsTheOlderResult) {
  for (const Program* p : kFilePrograms) {
    SCOPED_TRACE(p->name);
    std::string working = Working(*p);
    TempDir dir;
    dir.Write("in.txt", p->input);
    dir.Write(p->result(), kOlder);
    RunResult r = RunPath("/bin/bash", {.args = {"-c", "ulimit -f 0; exec \"$0\" in.txt", ProgramPath(p->name)},
                                        .dir = dir.path(), .timeout_seconds = 60});
    EXPECT_EQ(r.status, 2) << "signal " << r.signal;
    EXPECT_EQ(r.out, working + p->open_error) << Hex(r.out);
    EXPECT_EQ(r.err, ErrLine(*p, p->result(), "File too large"));
    EXPECT_EQ(dir.Read(p->result()), kOlder);
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"in.txt", p->result()})) << "no temporary file is left";
  }
}

// Starts a program with standard input and output /dev/null.
pid_t Start(const Program& p, const std::string& input, const std::string& dir) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ExecProgram(ProgramPath(p.name), {input}, dir);
  }
  return pid;
}

int Wait(pid_t pid) {
  int st = 0;
  ::waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Two runs at once on different inputs: each leaves a whole result, the
// one or the other, whether the rename puts it in place or (for a file
// with a second link) it is written into the file, where the runs take
// turns at the file's lock.
TEST(ResultFile, TwoRunsInOneDirectoryEachLeaveAWholeResult) {
  std::string a = "100 100\n", b = "100 60\n";
  for (int k = 0; k < 100 * 100; k++) a += k % 7 == 0 ? "0 " : "-1 ";
  for (int k = 0; k < 100 * 60; k++) b += k % 5 == 0 ? "0 " : "3 ";
  const struct {
    const char* what;
    bool linked;
    int rounds;
  } kinds[] = {{"one name: renamed over", false, 20}, {"a second link: written in place", true, 100}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    TempDir dir;
    dir.Write("a.txt", a);
    dir.Write("b.txt", b);
    std::set<std::string> names{"a.txt", "b.txt", "zerozone.txt"};
    if (kind.linked) {
      dir.Write("zerozone.txt", kOlder);
      ASSERT_EQ(::link(dir.Path("zerozone.txt").c_str(), dir.Path("other.txt").c_str()), 0);
      names.insert("other.txt");
    }
    std::string result[2];
    for (int i = 0; i < 2; i++) {
      ASSERT_EQ(Wait(Start(kZerozone, i == 0 ? "a.txt" : "b.txt", dir.path())), 0);
      result[i] = dir.Read("zerozone.txt");
    }
    ASSERT_NE(result[0], result[1]);
    for (int round = 0; round < kind.rounds; round++) {
      SCOPED_TRACE(round);
      pid_t first = Start(kZerozone, "a.txt", dir.path()), second = Start(kZerozone, "b.txt", dir.path());
      EXPECT_EQ(Wait(first), 0);
      EXPECT_EQ(Wait(second), 0);
      std::string got = dir.Read("zerozone.txt");
      EXPECT_TRUE(got == result[0] || got == result[1]) << "a mixture of " << got.size() << " bytes";
      if (kind.linked) {
        EXPECT_EQ(Stat(dir.Path("zerozone.txt")).st_ino, Stat(dir.Path("other.txt")).st_ino);
      }
      EXPECT_EQ(Names(dir.path()), names);
    }
  }
}

// Another process holds the lock of the result file for longer than a run
// waits for it (5 seconds): the run ends with status 2 and says why; the
// older result stays, and nothing beside it.
TEST(ResultFile, ALockHeldTooLongKeepsTheOlderResult) {
  const Program& p = kZerozone;
  std::string working = Working(p);
  TempDir dir;
  dir.Write("in.txt", p.input);
  dir.Write(p.result(), kOlder);
  ASSERT_EQ(::link(dir.Path(p.result()).c_str(), dir.Path("other.txt").c_str()), 0);
  HeldLock lock(dir.Path(p.result()));
  ASSERT_TRUE(lock.held());
  RunResult r = RunProgram(p.name, {.args = {"in.txt"}, .dir = dir.path(), .timeout_seconds = 60});
  EXPECT_EQ(r.status, 2) << "signal " << r.signal;
  EXPECT_EQ(r.out, working + p.open_error) << Hex(r.out);
  EXPECT_EQ(r.err, ErrLine(p, p.result(), "locked by another process (waited 5 seconds)"));
  EXPECT_EQ(dir.Read(p.result()), kOlder);
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"in.txt", "other.txt", p.result()}));
}

// The append-only flag (chattr +a) of a directory, cleared again at the
// end so that the directory can go.
class AppendOnly {
 public:
  explicit AppendOnly(const std::string& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    int flags = 0;
    set_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags |= FS_APPEND_FL, ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0);
    if (!set_) why_ = std::strerror(errno);
  }
  ~AppendOnly() {
    int flags = 0;
    if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_APPEND_FL;
      ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  AppendOnly(const AppendOnly&) = delete;
  AppendOnly& operator=(const AppendOnly&) = delete;
  bool set() const { return set_; }
  const std::string& why() const { return why_; }

 private:
  int fd_;
  bool set_ = false;
  std::string why_;
};

// An append-only directory takes new names but lets none be renamed or
// removed: no temporary file is made there (it would stay), the result is
// written in place from memory, and nothing is left beside it.
TEST(ResultFile, AnAppendOnlyDirectoryKeepsNoTemporaryFile) {
  {
    TempDir probe;
    AppendOnly flag(probe.path());
    if (!flag.set()) GTEST_SKIP() << "chattr +a cannot be used here (it needs root and ext4, XFS or Btrfs, "
                                     "not tmpfs or overlayfs): " << flag.why();
  }
  for (const Program* p : kFilePrograms)
    for (bool older : {true, false}) {
      SCOPED_TRACE(std::string(p->name) + (older ? ": an older file, written in place" : ": a new name"));
      std::string working = Working(*p);
      TempDir dir;
      dir.Write("in.txt", p->input);
      if (older) dir.Write(p->result(), kOlder);
      ino_t inode = older ? Stat(dir.Path(p->result())).st_ino : 0;
      RunResult r;
      {
        AppendOnly flag(dir.path());
        ASSERT_TRUE(flag.set()) << flag.why();
        r = RunProgram(p->name, {.args = {"in.txt"}, .dir = dir.path(), .timeout_seconds = 60});
      }
      EXPECT_EQ(r.status, 0) << "signal " << r.signal;
      EXPECT_EQ(r.out, working + p->done) << Hex(r.out);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(dir.Read(p->result()), p->output) << Hex(dir.Read(p->result()));
      if (older) {
        EXPECT_EQ(Stat(dir.Path(p->result())).st_ino, inode) << "the same file, written in place";
      }
      EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"in.txt", p->result()})) << "no temporary file is left";
    }
}

// The pipes between a test and its watcher: the watcher writes a byte into
// ready once it watches, stops once stop is closed, and writes into report
// how many events it saw and how many opens succeeded.
struct WatcherPipes {
  int ready[2], stop[2], report[2];
};

// Watches dir as user 65534 and tries to open, at every event inotify
// reports there, the file it names.
pid_t StartWatcher(const std::string& dir, const WatcherPipes& pipes) {
  pid_t pid = ::fork();
  if (pid != 0) {
    ::close(pipes.ready[1]);
    ::close(pipes.stop[0]);
    ::close(pipes.report[1]);
    return pid;
  }
  ::close(pipes.ready[0]);
  ::close(pipes.stop[1]);
  ::close(pipes.report[0]);
  const int ready = pipes.ready[1], stop = pipes.stop[0], report = pipes.report[1];
  if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(127);
  int watch = ::inotify_init1(IN_NONBLOCK);
  if (watch < 0 || ::inotify_add_watch(watch, dir.c_str(), IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE |
                                                               IN_MOVED_TO) < 0)
    ::_exit(126);
  if (::write(ready, "r", 1) != 1) ::_exit(125);
  int seen = 0, opened = 0;
  for (bool stopping = false;;) {
    pollfd fds[2] = {{watch, POLLIN, 0}, {stop, POLLIN, 0}};
    if (!stopping) ::poll(fds, 2, -1);
    alignas(inotify_event) char events[4096];
    ssize_t n = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(events + at);
      if (e->len > 0) {
        ++seen;
        int fd = ::open((dir + "/" + e->name).c_str(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0) {
          ++opened;
          ::close(fd);
        }
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
    if (n <= 0 && stopping) break;
    stopping = stopping || (fds[1].revents != 0);
  }
  std::string counts = std::to_string(seen) + " " + std::to_string(opened);
  ::_exit(::write(report, counts.data(), counts.size()) == static_cast<ssize_t>(counts.size()) ? 0 : 124);
}

// A result only its owner may read (root's, 0600) is never readable by
// another user at any step of a run, on the rename's path as on the
// writing in place: a watcher running as that user tries to open every
// file the run makes or changes, at each event. (The temporary file's own
// mode at each step is the replace tests'.)
TEST(ResultFile, NobodyElseReadsAPrivateResultAtAnyStep) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user to read needs root";
  enum Kind { kRenamed, kLinked, kNew };
  const struct {
    const char* what;
    Kind kind;
  } cases[] = {{"an older file, renamed over", kRenamed},
               {"an older file with a second link, written in place", kLinked},
               {"a new name, umask 077", kNew}};
  const Program& p = kZerozone;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    dir.Write("in.txt", p.input);
    const std::string result = dir.Path(p.result());
    if (c.kind != kNew) {
      dir.Write(p.result(), kOlder);
      ::chmod(result.c_str(), 0600);
    }
    if (c.kind == kLinked) {
      ASSERT_EQ(::link(result.c_str(), dir.Path("other.txt").c_str()), 0);
    }
    WatcherPipes pipes{};
    ASSERT_EQ(::pipe2(pipes.ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(pipes.stop, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(pipes.report, O_CLOEXEC), 0);
    pid_t watcher = StartWatcher(dir.path(), pipes);
    char r = 0;
    ASSERT_EQ(::read(pipes.ready[0], &r, 1), 1) << "the watcher is watching";
    // The common umask, which leaves what a run makes readable by all,
    // but where the new name is to be private.
    mode_t saved = ::umask(c.kind == kNew ? 077 : 022);
    pid_t run = Start(p, "in.txt", dir.path());
    ::umask(saved);
    EXPECT_EQ(Wait(run), 0);
    ::close(pipes.stop[1]);
    char counts[64] = {};
    ASSERT_GT(::read(pipes.report[0], counts, sizeof counts - 1), 0);
    int st = 0;
    ::waitpid(watcher, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "the watcher's status " << st;
    int seen = 0, opened = 0;
    ASSERT_EQ(std::sscanf(counts, "%d %d", &seen, &opened), 2) << counts;
    EXPECT_GT(seen, 0) << "the watcher saw the run";
    EXPECT_EQ(opened, 0) << "of " << seen << " events";
    EXPECT_EQ(dir.Read(p.result()), p.output);
    EXPECT_EQ(Mode(result), 0600);
    ::close(pipes.ready[0]);
    ::close(pipes.report[0]);
  }
}

// The transcript goes into a pipe whose reader stops at once (| head):
// the run still ends as it would and writes its result file.
TEST(HardInputs, AReaderThatStopsEarlyLosesNoResult) {
  struct Run {
    const Program* program;
    std::string input;
    std::string result;
  } runs[] = {
      {&kWordlink, "ab\nbc\ncd\nde\nef\nfg\ngh\nhi", "abcdefghi"},
      {&kTextfix, "abc\nacb\n", "abc\r\nDEL 1\r\nINS 2 b\r\nacb\r\n"},
      {&kTiles, "3 3 1 2 3 4 5 6 7 0 8", ""},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.program->name);
    TempDir dir;
    dir.Write("in.txt", run.input);
    std::string command = "cd '" + dir.path() + "' && set -o pipefail && '" + ProgramPath(run.program->name) +
                          "' in.txt </dev/null | head -c 1 >/dev/null";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the program ended as it would have";
    ASSERT_TRUE(dir.Exists(run.program->result()));
    if (!run.result.empty()) {
      EXPECT_EQ(dir.Read(run.program->result()), run.result);
    }
  }
}

// samesum and choosek have no result file: their standard output is the
// result, so losing it decides the status. A shell runs each command line
// as typed, the program as $0.
TEST(StandardOutput, WhereItIsTheResultItsLossEndsTheRun) {
  struct Case {
    const char* program;
    const char* command;
    int status;
    std::string out, err;
  } cases[] = {
      {"samesum", "\"$0\" >/dev/full", 2, "", "samesum: standard output: No space left on device\n"},
      {"samesum", "\"$0\" >&-", 2, "", "samesum: standard output: Bad file descriptor\n"},
      // All of it went into the pipe before head left: nothing was lost.
      {"samesum", "set -o pipefail; \"$0\" | head -c 50", 0,
       "\n 18\t(36 54 72 90 108 126 144 162 )\n 45\t(90 135 18", ""},
      // The answers come from a file: choosek fails at its first prompt, before
      // it reads, and a writer into a pipe would then meet a reader gone.
      {"choosek", "printf '4\\n2\\n' >in.txt; \"$0\" <in.txt >/dev/full", 2, "",
       "choosek: standard output: No space left on device\n"},
      {"choosek", "printf '4\\n2\\n' >in.txt; \"$0\" <in.txt >&-", 2, "",
       "choosek: standard output: Bad file descriptor\n"},
      // Past the file size limit: the write fails (EFBIG), no signal ends the run.
      {"samesum", "ulimit -f 0; \"$0\" >big.out", 2, "", "samesum: standard output: File too large\n"},
      {"choosek", "ulimit -f 1; printf '20\\n10\\n' | \"$0\" >big.out", 2, "",
       "choosek: standard output: File too large\n"},
      // The whole run prints some 40 million lines and ends with 0; the
      // reader's leaving ends it at the next write, quietly. The answers
      // from a file: the reader may leave at the prompt, before choosek reads.
      {"choosek", "set -o pipefail; printf '28\\n14\\n' >in.txt; \"$0\" <in.txt | head -c 50", 2,
       std::string("\n Число сочетаний из m элеметов по k без повторений;"_866).substr(0, 50), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + ": " + c.command);
    TempDir dir;
    RunResult r = RunPath("/bin/bash", {.args = {"-c", c.command, ProgramPath(c.program)},
                                        .dir = dir.path(),
                                        .timeout_seconds = 120});
    ASSERT_FALSE(r.timed_out) << "the run did not end";
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out) << Hex(r.out);
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace

namespace {

// The README's way to read a transcript in a pager, as it stands there
// (without the pager): every line the screen showed is a line of its own,
// in order, the status bar's too, which ends in a lone carriage return.
TEST(Transcript, TheReadmesPagingRecipeKeepsEveryLine) {
  std::ifstream file(README_PATH);
  std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string pipe = "| iconv -f cp866 | ";
  std::size_t from = readme.find(pipe), to = readme.find(" | less", from);
  ASSERT_NE(to, std::string::npos) << "the recipe in " << README_PATH;
  std::string convert = readme.substr(from + pipe.size(), to - from - pipe.size());
  const std::string kClosing = " Returned: 0:\n ОК!\n Press ENTER...";
  const struct {
    const Program* program;
    std::string lines;
  } cases[] = {
      {&kTextfix2, "      String Processor. Needs DOS mode with cyrillic symbols for normal working\n"
                   "abc -> acb\n DEL 1  (ac)\n INS 2 b\n\n Результаты в файле txtfix.txt!\n" + kClosing},
      {&kTextfix, std::string(28, ' ') + "String Processor. Needs DOS mode for normal working\n"
                  "abc -> acb\n DEL 1  (ac)\n INS 2 b\n\n Результаты в файле textfix.txt!\n" + kClosing},
      {&kWordlink, "\nabcd\nbcabcd\ncdabc\n Результаты в файле wordlink.txt!\n" + kClosing},
      {&kZerozone, "\n Подсчет числа областей, состоящих из нулей\n See the ZEROZONE.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program->name);
    TempDir dir;
    dir.Write("in.txt", c.program->input);
    RunResult r = RunPath("/bin/bash", {.args = {"-c", "\"$0\" in.txt </dev/null | iconv -f cp866 | " + convert,
                                                 ProgramPath(c.program->name)},
                                        .dir = dir.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.lines) << convert;
  }
}

}  // namespace
