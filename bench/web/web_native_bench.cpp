// The native half of the web page's benchmark (bench/web/web_bench.mjs):
// each sample run on an 80 x 25 pseudo-terminal, its keys typed at its
// prompts, the median of rounds. Prints a line a workload: its name, a
// tab, the median in seconds. The workloads are those the page runs, by
// the same names: the samples, tiles with its pauses dropped by a key
// typed at the start, and wordlink2 on 9 words; with NAMEs, only those,
// which may also be the runs that change the screen far more often than
// a terminal shows it: tiles-hard (5 6 0 / 4 3 7 / 2 8 1, its pauses
// dropped) and wordlink2-twelve (12 words), on the terminal, and the same
// with their output thrown away: tiles-hard-pipe (into a pipe the
// benchmark drains) and wordlink2-twelve-null (into /dev/null).
//
//   web_native_bench SAMPLES [rounds [NAME...]]     (rounds: default 7)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_run.h"
#include "programs.h"

namespace {

using Dialogue = std::vector<std::pair<std::string, std::string>>;

// The page's run of the program on its sample as the build declares it
// (or on file, which replaces it), its dialogue answered.
bench::Job OnSample(std::string_view program, const Dialogue& dialogue, const std::string& file = "") {
  const suite::Program& p = suite::Named(program);
  std::string arg = p.reads == suite::Reads::kFile ? file.empty() ? std::string(p.sample) : file : "";
  return {std::string(program), arg, "", 0, std::string(p.result), dialogue};
}

std::string Note(std::string_view program) { return std::string(suite::Named(program).result) + "!"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: web_native_bench SAMPLES [rounds]\n");
    return 2;
  }
  std::string samples = argv[1];
  int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  std::string dir = bench::MakeDir("web-native-bench");
  for (const suite::Program& p : suite::kPrograms)
    if (p.reads == suite::Reads::kFile)
      bench::WriteFile(dir + "/" + std::string(p.sample), bench::ReadFile(samples + "/" + std::string(p.sample)));
  bench::WriteFile(dir + "/nine.txt", "alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\niota\n");
  bench::WriteFile(dir + "/hard.txt", "3 3\n5 6 0\n4 3 7\n2 8 1\n");
  bench::WriteFile(dir + "/twelve.txt",
                   "alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\niota\nkappa\nlambda\nmu\n");

  const std::pair<std::string, std::string> done{"ENTER...", "\r"};
  struct Workload {
    std::string name;
    bench::Job job;
    int thrown = 0;  // 1: into a pipe drained here, 2: into /dev/null
  };
  const std::vector<Workload> workloads = {
      {"zerozone", OnSample("zerozone", {})},
      {"tiles", OnSample("tiles", {{"", "x"}, {"Press a key", "\r"}})},
      {"wordlink2", OnSample("wordlink2", {{Note("wordlink2"), "\r"}, done}, "nine.txt")},
      {"textfix2", OnSample("textfix2", {{Note("textfix2"), "\r"}, done})},
      {"textfix", OnSample("textfix", {{Note("textfix"), "\r"}, done})},
      {"choosek", OnSample("choosek", {{"m: ", "5\r"}, {"k: ", "3\r"}})},
      {"samesum", OnSample("samesum", {})},
  };
  const bench::Job hard{"tiles", "hard.txt", "", 6, "", {{"", "x"}, {"Press a key", "\r"}}};
  const bench::Job twelve{"wordlink2", "twelve.txt", "", 0, "wordlink.txt", {{"wordlink.txt!", "\r"}, done}};
  const std::vector<Workload> more = {
      {"tiles-hard", hard}, {"tiles-hard-pipe", hard, 1},
      {"wordlink2-twelve", twelve}, {"wordlink2-twelve-null", twelve, 2},
  };
  std::vector<Workload> chosen;
  for (int a = 3; a < argc; ++a) {
    bool known = false;
    for (const auto* list : {&workloads, &more})
      for (const Workload& w : *list)
        if (w.name == argv[a]) {
          chosen.push_back(w);
          known = true;
        }
    if (!known) {
      std::fprintf(stderr, "web_native_bench: no workload %s\n", argv[a]);
      return 2;
    }
  }
  if (argc <= 3) chosen = workloads;
  for (const Workload& w : chosen) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i)
      times.push_back(w.thrown == 0   ? bench::OnTerminal(dir, w.job)
                      : w.thrown == 1 ? bench::Piped(dir, w.job, [](const char*, std::size_t) {})
                                      : bench::Piped(dir, w.job));
    std::sort(times.begin(), times.end());
    std::printf("%s\t%.6f\n", w.name.c_str(), times[times.size() / 2]);
    std::fflush(stdout);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
