// Both edit searches against the model of tests/reference: first the model
// against the scripts worked out by hand, then the programs' search (the
// textfix_search helper, run on a variant, a source and a target as
// arguments) against the model on many pairs: every edit line, and
// whether the target was reached.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cp866.h"
#include "reference/edit_search.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

struct Searcher {
  const char* program;  // the variant textfix_search runs
  const char* result;
  reference::Variant variant;
};

// The pairs here never come near the working source's limit of 254.
const Searcher kTextfix2{"textfix2", "txtfix.txt", {true, "DEL %d   ", 254}};
const Searcher kTextfix{"textfix", "textfix.txt", {false, "DEL %d", 254}};

std::vector<std::string> Commands(const reference::Search& s) {
  std::vector<std::string> c;
  for (const reference::Step& step : s.steps) c.push_back(step.command);
  return c;
}

struct Known {
  const Searcher* v;
  std::string source, target;
  std::vector<std::string> script;
  std::string left;
};

TEST(SearchModel, TheScriptsWorkedOutByHand) {
  const std::string kot = "кот"_866, tok = "ток"_866;
  const Known cases[] = {
      {&kTextfix2, "abc", "acb", {"DEL 1   ", "INS 2 b"}, "acb"},
      {&kTextfix, "abc", "acb", {"DEL 1", "INS 2 b"}, "acb"},
      {&kTextfix2, "phone", "stone", {"DEL 0   ", "DEL 0   ", "INS 0 s", "INS 1 t"}, "stone"},
      {&kTextfix, "phone", "stone", {"CHN 0 s", "CHN 1 t"}, "stone"},
      {&kTextfix2, "a", "bdda",
       {"INS 0 b", "INS 0 b", "INS 0 b", "DEL 0   ", "DEL 0   ", "INS 0 b", "INS 0 b", "DEL 0   ", "DEL 0   "},
       "ba"},
      {&kTextfix, "a", "bdda", {"INS 0 b", "INS 1 d", "INS 1 d"}, "bdda"},
      {&kTextfix2, "ab", "ddb", {}, "ab"},  // no first edit to repeat
      {&kTextfix, "ab", "ddb", {"INS 0 d", "CHN 1 d"}, "ddb"},
      {&kTextfix2, "abcdef", "ab", {"DEL 2", "DEL 3", "DEL 4", "DEL 5"}, "ab"},
      {&kTextfix, "", "xyz", {"INS 0 x", "INS 1 y", "INS 2 z"}, "xyz"},
      {&kTextfix2, "abc", "", {"DEL 0", "DEL 1", "DEL 2"}, ""},
      {&kTextfix, "same", "same", {}, "same"},
      {&kTextfix2, kot, tok, {"CHN 0 т"_866, "CHN 2 к"_866}, tok},
  };
  for (const Known& c : cases) {
    reference::Search s = reference::RunSearch(c.source, c.target, c.v->variant);
    EXPECT_EQ(Commands(s), c.script) << c.v->program << ": " << c.source << " -> " << c.target;
    EXPECT_EQ(s.left, c.left) << c.v->program << ": " << c.source << " -> " << c.target;
  }
}

TEST(SearchModel, MeasuresAfterEachEdit) {
  // textfix2, phone to stone: 2, 1, then DEL 0 again to 2, 1 and 0.
  reference::Search s = reference::RunSearch("phone", "stone", kTextfix2.variant);
  std::vector<int> measures;
  for (const reference::Step& step : s.steps) measures.push_back(step.measure);
  EXPECT_EQ(measures, (std::vector<int>{1, 2, 1, 0}));
}

// The pairs the programs are compared on: every pair of strings of up to
// three letters a and b, and pairs of up to twelve letters of four.
std::vector<std::pair<std::string, std::string>> Pairs() {
  std::vector<std::string> all{""};
  for (std::size_t k = 0; k < all.size(); k++)
    if (all[k].size() < 3)
      for (char c : {'a', 'b'}) all.push_back(all[k] + c);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& s1 : all)
    for (const std::string& s2 : all) pairs.emplace_back(s1, s2);
  std::mt19937 random(14);
  auto word = [&] {
    std::string w(random() % 13, ' ');
    for (char& c : w) c = static_cast<char>('a' + random() % 4);
    return w;
  };
  for (int k = 0; k < 40; k++) pairs.emplace_back(word(), word());
  return pairs;
}

TEST(Search, BothProgramsWriteTheModelsScript) {
  for (const Searcher* v : {&kTextfix2, &kTextfix})
    for (const auto& [source, target] : Pairs()) {
      SCOPED_TRACE(std::string(v->program) + ": '" + source + "' -> '" + target + "'");
      reference::Search model = reference::RunSearch(source, target, v->variant);
      std::string want = source + "\r\n";
      for (const reference::Step& step : model.steps) want += step.command + "\r\n";
      want += target + "\r\n";
      TempDir dir;
      RunResult r = RunProgram("textfix_search", {.args = {v->program, source, target}, .dir = dir.path()});
      EXPECT_EQ(r.status, model.left == target ? 0 : 4);
      std::string got = dir.Read(v->result);
      ASSERT_EQ(got, want) << "got:  " << Hex(got) << "\nwant: " << Hex(want);
    }
}

}  // namespace
