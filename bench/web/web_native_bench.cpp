// The native half of the web page's benchmark (bench/web/web_bench.mjs):
// each sample run on an 80 x 25 pseudo-terminal, its keys typed at its
// prompts, the median of rounds. Prints a line a workload: its name, a
// tab, the median in seconds. The workloads are those the page runs, by
// the same names: the samples, tiles with its pauses dropped by a key
// typed at the start, and wordlink2 on 9 words.
//
//   web_native_bench SAMPLES [rounds]     (default 7)
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_run.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: web_native_bench SAMPLES [rounds]\n");
    return 2;
  }
  std::string samples = argv[1];
  int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  std::string dir = bench::MakeDir("web-native-bench");
  for (const char* name : {"zeros.txt", "board.txt", "pair.txt"})
    bench::WriteFile(dir + "/" + name, bench::ReadFile(samples + "/" + name));
  bench::WriteFile(dir + "/nine.txt", "alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\niota\n");

  const std::pair<std::string, std::string> done{"ENTER...", "\r"};
  struct Workload {
    const char* name;
    bench::Job job;
  };
  const std::vector<Workload> workloads = {
      {"zerozone", {"zerozone", "zeros.txt", "", 0, "zerozone.txt", {}}},
      {"tiles", {"tiles", "board.txt", "", 0, "tiles.txt", {{"", "x"}, {"Press a key", "\r"}}}},
      {"wordlink2", {"wordlink2", "nine.txt", "", 0, "wordlink.txt", {{"wordlink.txt!", "\r"}, done}}},
      {"textfix2", {"textfix2", "pair.txt", "", 0, "txtfix.txt", {{"txtfix.txt!", "\r"}, done}}},
      {"textfix", {"textfix", "pair.txt", "", 0, "textfix.txt", {{"textfix.txt!", "\r"}, done}}},
      {"choosek", {"choosek", "", "", 0, "", {{"m: ", "5\r"}, {"k: ", "3\r"}}}},
      {"samesum", {"samesum", "", "", 0, "", {}}},
  };
  for (const Workload& w : workloads) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(bench::OnTerminal(dir, w.job));
    std::sort(times.begin(), times.end());
    std::printf("%s\t%.6f\n", w.name, times[times.size() / 2]);
    std::fflush(stdout);
  }
  return 0;
}
