// The runs that change the screen far more often than a terminal shows it
// end on the screens they always ended on: at every wait and after the
// end, cell by cell with the colours, the pictures in tests/screens/frames
// (made by screen_picture, as the README's are). tiles on a board whose
// search is the longest, hurried by a key at its first board, so that its
// boards reach the terminal at the frame rate; wordlink2 on 12 words, 171
// GB of lines through the work area.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "picture.h"
#include "scene.h"

void PrintTo(const Scene& scene, std::ostream* out);

namespace {

const std::string kFrames = std::string(SOURCE_DIR) + "/tests/screens/frames/";

const char kFirstBoard[] = "show=5 6 0\\n4 3 7\\n2 8 1";

const Scene kScenes[] = {
    {"tiles-hurried-end", "tiles", {"hard.txt"}, {"hard.txt"}, {kFirstBoard, "press=x", "read"}},
    {"tiles-hurried-after", "tiles", {"hard.txt"}, {"hard.txt"}, {kFirstBoard, "press=x", "read", "keys=\\r", "exit"}},
    {"wordlink2-twelve-note", "wordlink2", {"twelve.txt"}, {"twelve.txt"}, {"read"}},
    {"wordlink2-twelve-end", "wordlink2", {"twelve.txt"}, {"twelve.txt"}, {"keys=\\r", "read"}},
    {"wordlink2-twelve-after", "wordlink2", {"twelve.txt"}, {"twelve.txt"}, {"keys=\\r", "keys=\\r", "exit"}},
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Frames : public testing::TestWithParam<Scene> {};

TEST_P(Frames, TheScreenIsTheOneInTheRepository) {
  const Scene& scene = GetParam();
  Picture p;
  std::string error;
  ASSERT_TRUE(Shoot(scene, kFrames, p, error)) << error;
  std::string want = ReadFile(kFrames + scene.name + ".txt");
  ASSERT_FALSE(want.empty()) << scene.name;
  EXPECT_EQ(PlainText(p), want) << scene.name;
}

INSTANTIATE_TEST_SUITE_P(Paced, Frames, testing::ValuesIn(kScenes), [](const testing::TestParamInfo<Scene>& info) {
  std::string name;
  for (char c : info.param.name) name += c == '-' ? '_' : c;
  return name;
});

}  // namespace
