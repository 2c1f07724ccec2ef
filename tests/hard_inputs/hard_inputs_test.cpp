// Files nobody checked, given to every program that reads one: none may
// crash or hang, each ends with the status and message it states, and no
// file but the program's own result file is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "cp866.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* name;
  const char* result;  // its result file
  const char* ok;      // its success text as Error shows it
};

const Program kZerozone{"zerozone", "zerozone.txt", "OK"};
const Program kTiles{"tiles", "tiles.txt", "OK!"};
const Program kWordlink{"wordlink2", "wordlink.txt", "\x8E\x8A!"};
const Program kTextfix2{"textfix2", "txtfix.txt", "\x8E\x8A!"};
const Program kTextfix{"textfix", "textfix.txt", "\x8E\x8A!"};

enum class Input { kFile, kDirectory };

struct Case {
  const char* what;
  const Program* program;
  std::string bytes;  // the input file
  int status;
  std::string message;  // must appear in what the program shows
  Input input = Input::kFile;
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

std::vector<Case> Cases() {
  std::vector<Case> c;
  for (const Program* p : {&kZerozone, &kTiles})
    c.insert(c.end(), {
        {"a directory", p, "", 2, kOpen, Input::kDirectory},
        {"NUL and high bytes", p, Binary(), 5, kMatrixSize},
        {"only CR bytes", p, std::string(100, '\r'), 5, kMatrixSize},
        {"Ctrl-Z in the middle", p, "3 3\r\n1 2 3\r\n\x1A 4 5 6 7 8 0\r\n", 3, kMatrixRead},
        {"a 1 MB line", p, LongLine(), 5, kMatrixSize},
        {"numbers beyond 16 bits", p, "3 3 1 2 3 4 5 6 7 0 65544", 3, kMatrixRead},
        {"sizes beyond 16 bits", p, "65539 65539 1 2 3 4 5 6 7 8 0", 5, kMatrixSize},
    });
  c.insert(c.end(), {
      {"no line end at the end", &kZerozone, "2 2\n0 1\n1 0", 0, "See the ZEROZONE.TXT"},
      {"no line end at the end", &kTiles, "3 3\n1 2 3\n4 5 6\n7 0 8", 0, "See the TILES.TXT"},
  });
  for (const Program* p : {&kWordlink, &kTextfix2, &kTextfix})
    c.push_back({"a directory", p, "", 2, kFileOpen, Input::kDirectory});
  c.insert(c.end(), {
      {"NUL and high bytes", &kWordlink, Binary(), 0, kWordlink.ok},
      {"only CR bytes", &kWordlink, std::string(100, '\r'), 0, kWordlink.ok},
      {"Ctrl-Z in the middle", &kWordlink, "ab\r\nbc\x1A" "cd\r\n", 0, kWordlink.ok},
      {"a 1 MB line", &kWordlink, LongLine(), 4, kTooMany},
      {"no line end at the end", &kWordlink, "ab\nbc", 0, kWordlink.ok},
      {"numbers beyond 16 bits", &kWordlink, "99999999999\n-99999999999", 0, kWordlink.ok},
  });
  for (const Program* p : {&kTextfix2, &kTextfix})
    c.insert(c.end(), {
        {"only CR bytes", p, std::string(100, '\r'), 3, kTwoLines},
        {"Ctrl-Z in the middle", p, "abc\r\n\x1A" "abd\r\n", 3, kTwoLines},
        {"a 1 MB line", p, LongLine(), 0, p->ok},
        {"no line end at the end", p, "abc\nabd", 0, p->ok},
        {"numbers beyond 16 bits", p, "99999999999\n99999999998", 0, p->ok},
    });
  c.push_back({"NUL and high bytes", &kTextfix, Binary(), 0, kTextfix.ok});
  return c;
}

// Every file below dir with its bytes, except the result file.
std::map<std::string, std::string> Snapshot(const TempDir& dir, const std::string& except) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    std::string rel = fs::relative(e.path(), dir.path()).string();
    if (rel == except) continue;
    files[rel] = e.is_regular_file() ? dir.Read(rel) : std::string("<dir>");
  }
  return files;
}

TEST(HardInputs, NoFileBreaksAProgram) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(std::string(c.program->name) + ": " + c.what);
    TempDir dir;
    if (c.input == Input::kDirectory) {
      fs::create_directory(dir.Path("in.txt"));
    } else {
      dir.Write("in.txt", c.bytes);
    }
    dir.Write("other.txt", "not to be touched\r\n");
    auto before = Snapshot(dir, c.program->result);
    RunResult r = RunProgram(c.program->name, {.args = {"in.txt"}, .dir = dir.path(), .timeout_seconds = 60});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << Hex(r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0));
    EXPECT_EQ(Snapshot(dir, c.program->result), before);
  }
}

// The result file is a directory, or a link to a device that refuses
// every write: the run fails with status 2 and never claims success.
TEST(HardInputs, AResultFileThatCannotBeWritten) {
  struct Run {
    const Program* program;
    std::string input;
  } runs[] = {
      {&kZerozone, "2 2 0 1 1 0"},
      {&kTiles, "3 3 1 2 3 4 5 6 7 0 8"},
      {&kWordlink, "ab\nbc"},
      {&kTextfix2, "abc\nacb\n"},
      {&kTextfix, "abc\nacb\n"},
  };
  for (const Run& run : runs)
    for (bool as_directory : {true, false}) {
      SCOPED_TRACE(std::string(run.program->name) + (as_directory ? ": a directory" : ": /dev/full"));
      TempDir dir;
      dir.Write("in.txt", run.input);
      if (as_directory) {
        fs::create_directory(dir.Path(run.program->result));
      } else {
        ASSERT_EQ(symlink("/dev/full", dir.Path(run.program->result).c_str()), 0);
      }
      RunResult r = RunProgram(run.program->name, {.args = {"in.txt"}, .dir = dir.path(), .timeout_seconds = 60});
      EXPECT_EQ(r.signal, 0);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out.find(run.program->ok), std::string::npos) << Hex(r.out);
      EXPECT_EQ(dir.Read("in.txt"), run.input);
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
    ASSERT_TRUE(dir.Exists(run.program->result));
    if (!run.result.empty()) {
      EXPECT_EQ(dir.Read(run.program->result), run.result);
    }
  }
}

}  // namespace
