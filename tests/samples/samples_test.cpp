// Each program on its sample, as its program() line declares them
// (programs.h): named on its command line or typed at its prompts, a line
// a read, on an 80 x 25 terminal. Each key of its KEYS goes in at a wait,
// and then the program ends with status 0, waiting for no other key, with
// its result file written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "programs.h"
#include "pty_terminal.h"
#include "temp_dir.h"

namespace {

std::string Sample(std::string_view name) {
  std::ifstream in(std::string(SAMPLES_DIR) + "/" + std::string(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The lines of text, each with its line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// A key as the terminal sends it: Enter as a carriage return.
std::string Typed(std::string keys) {
  for (char& c : keys)
    if (c == '\n') c = '\r';
  return keys;
}

}  // namespace

namespace suite {
// gtest names a program by its name in the test's output.
void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }
}  // namespace suite

namespace {

class Samples : public testing::TestWithParam<suite::Program> {};

TEST_P(Samples, TheProgramTakesItsKeysAndEnds) {
  const suite::Program& p = GetParam();
  TempDir dir;
  TerminalOptions options{.dir = dir.path()};
  if (!p.sample.empty()) {
    ASSERT_FALSE(Sample(p.sample).empty()) << "no sample samples/" << p.sample;
  }
  // The sample in a folder of its own, so that a result file of the same
  // name is the program's.
  if (p.reads == suite::Reads::kFile) {
    std::filesystem::create_directory(dir.Path("sample"));
    dir.Write("sample/" + std::string(p.sample), Sample(p.sample));
    options.args = {"sample/" + std::string(p.sample)};
  }
  Terminal t(std::string(p.name), options);
  std::vector<std::string> typed;
  if (p.reads == suite::Reads::kTyped) typed = Lines(Sample(p.sample));
  for (char key : p.keys) typed.emplace_back(1, key);
  for (const std::string& keys : typed) {
    ASSERT_TRUE(t.WaitFor([&] { return t.BlockedOnRead() || t.Exited(); }, 60000)) << t.Dump();
    ASSERT_FALSE(t.Exited()) << p.name << " ended before it read " << testing::PrintToString(keys) << "\n"
                             << t.Dump();
    long reads = t.Reads();
    t.Send(Typed(keys));
    // The read has taken the key before the next one goes in.
    ASSERT_TRUE(t.WaitFor([&] { return t.Reads() > reads || t.Exited(); }, 60000)) << t.Dump();
  }
  ASSERT_TRUE(t.WaitFor([&] { return t.BlockedOnRead() || t.Exited(); }, 60000)) << t.Dump();
  ASSERT_TRUE(t.Exited()) << p.name << " waits for more than its keys\n" << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0) << t.Dump();
  if (!p.result.empty()) {
    EXPECT_FALSE(dir.Read(std::string(p.result)).empty()) << p.name << " wrote no " << p.result;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, Samples, testing::ValuesIn(suite::kPrograms),
                         [](const testing::TestParamInfo<suite::Program>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
