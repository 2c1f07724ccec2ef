// The README's pictures of the programs (docs/screens/) are what the built
// programs show now: each is made again from the bundled samples and must
// equal the one in the repository. When a program's screen changes on
// purpose, `bash tools/update-screens.sh` writes them anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "picture.h"
#include "programs.h"
#include "pty_terminal.h"
#include "scene.h"

// A scene by its name in test listings.
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

namespace {

const std::string kScreens = std::string(SOURCE_DIR) + "/docs/screens/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The rows where two texts differ, each side shown.
std::string Differences(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string out, x, y;
  for (int line = 1;; ++line) {
    bool more_a = static_cast<bool>(std::getline(a, x)), more_b = static_cast<bool>(std::getline(b, y));
    if (!more_a && !more_b) break;
    if (!more_a) x = "(none)";
    if (!more_b) y = "(none)";
    if (x != y) out += "line " + std::to_string(line) + "\n  in the repository: " + x + "\n  shown now:         " + y + "\n";
  }
  return out;
}

class Screens : public testing::TestWithParam<Scene> {};

TEST_P(Screens, ThePictureInTheRepositoryIsWhatTheProgramShows) {
  const Scene& scene = GetParam();
  Picture p;
  std::string error;
  ASSERT_TRUE(Shoot(scene, std::string(SOURCE_DIR) + "/samples", p, error)) << error;
  std::string text = PlainText(p), want = ReadFile(kScreens + scene.name + ".txt");
  EXPECT_TRUE(text == want) << "docs/screens/" << scene.name
                        << ".txt is stale (bash tools/update-screens.sh writes it anew):\n"
                        << Differences(want, text);
  EXPECT_TRUE(Svg(p) == ReadFile(kScreens + scene.name + ".svg"))
      << "docs/screens/" << scene.name << ".svg is stale (bash tools/update-screens.sh writes it anew)";
}

INSTANTIATE_TEST_SUITE_P(Readme, Screens, testing::ValuesIn(Scenes()),
                         [](const testing::TestParamInfo<Scene>& info) {
                           std::string name;
                           for (char c : info.param.name) name += c == '-' ? '_' : c;
                           return name;
                         });

// Every program the build declares has its picture in the README.
TEST(Screens, EveryProgramHasAScene) {
  for (const suite::Program& program : suite::kPrograms)
    EXPECT_TRUE(std::ranges::any_of(Scenes(), [&](const Scene& s) { return s.program == program.name; }))
        << program.name << " has no scene in tools/screens/scene.cpp";
}

// samesum writes its list at once, here all of it before anything is read:
// the screen still stops where the first number is complete, and the rest
// goes in at the next pump.
TEST(WaitForExactly, StopsAtTheByteThatCompletesWhatIsWaitedFor) {
  Terminal u("samesum", {});
  ASSERT_TRUE(u.WaitEnded()) << "samesum did not end";
  ASSERT_TRUE(u.WaitForExactly([&] { return u.Text(2, 1, 3) == " 18"; })) << u.Dump();
  EXPECT_EQ(u.Row(2), std::string(" 18") + std::string(77, ' ')) << u.Dump();
  EXPECT_EQ(u.Row(3).find_first_not_of(' '), std::string::npos) << u.Dump();
  EXPECT_EQ(u.WaitExit(), 0);
  EXPECT_EQ(u.Text(5, 1, 3), " 99") << u.Dump();
}

TEST(Shoot, AStepThatFailsOrIsNotUnderstoodIsReported) {
  struct Case {
    std::vector<std::string> steps;
    const char* error;
  };
  const Case cases[] = {
      {{"wait"}, "wait: not a step"},
      {{"keys=\\q"}, "keys=\\q: a bad escape"},
      {{"exit", "read"}, "read: no wait for input"},
      {{"type=missing.txt"}, "type=missing.txt: no such file"},
  };
  for (const Case& c : cases) {
    Picture p;
    std::string error;
    Scene scene{"samesum", "samesum", {}, {}, c.steps};
    EXPECT_FALSE(Shoot(scene, std::string(SOURCE_DIR) + "/samples", p, error));
    EXPECT_EQ(error.rfind(std::string("samesum: ") + c.error, 0), 0u) << error;
  }
}

}  // namespace
