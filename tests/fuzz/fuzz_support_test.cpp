// The fuzz support's scratch file and its own failures: the file is made
// where TMPDIR says, and a scratch file that cannot be made or written
// ends the target with kSupportFailed and a line that says so, where a
// failed property stops it as a crash (a finding, whose input libFuzzer
// keeps). Each case runs in a child of its own, as a fuzz target's
// process would.
#include "fuzz_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "full_file_system.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

const std::string kData(8192, 'x');

// Writes the data into the scratch file, with TMPDIR as given, and ends
// at once: the file stays for the test to read.
[[noreturn]] void WriteScratch(const std::string& tmpdir) {
  ::setenv("TMPDIR", tmpdir.c_str(), 1);
  const char* name = fuzz::InputFile(reinterpret_cast<const std::uint8_t*>(kData.data()), kData.size());
  std::_Exit(std::string(name).starts_with(tmpdir + "/fuzz-input-") ? 0 : 1);
}

TEST(FuzzSupport, TheScratchFileIsWhereTmpdirSays) {
  TempDir dir;
  EXPECT_EXIT(WriteScratch(dir.path()), ::testing::ExitedWithCode(0), "");
  std::set<std::string> names = Names(dir.path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names.begin()->starts_with("fuzz-input-")) << *names.begin();
  EXPECT_EQ(dir.Read(*names.begin()), kData);
}

TEST(FuzzSupport, AScratchFileThatCannotBeMadeIsNoFinding) {
  TempDir dir;
  EXPECT_EXIT(WriteScratch(dir.Path("missing")), ::testing::ExitedWithCode(fuzz::kSupportFailed),
              "\nfuzz support: cannot make the scratch file .*/missing/fuzz-input-[^:]*: No such file or directory\n");
}

TEST(FuzzSupport, AFullDiskIsNoFinding) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  TempDir dir;
  FullFileSystem full(dir.Path("fs"));
  if (!full.mounted()) GTEST_SKIP() << "no tmpfs could be mounted here";
  full.Fill();
  EXPECT_EXIT(WriteScratch(dir.Path("fs")), ::testing::ExitedWithCode(fuzz::kSupportFailed),
              "\nfuzz support: cannot write the scratch file .*/fs/fuzz-input-[^:]*: No space left on device\n");
  EXPECT_EQ(Names(dir.Path("fs")), std::set<std::string>{"filler"}) << "the scratch file is removed";
}

TEST(FuzzSupport, AFailedPropertyIsAFinding) {
  EXPECT_EXIT(FUZZ_CHECK(1 + 1 == 3), ::testing::KilledBySignal(SIGABRT), "property failed: 1 \\+ 1 == 3");
}

}  // namespace
