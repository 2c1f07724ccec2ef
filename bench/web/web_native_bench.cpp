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

  const std::pair<std::string, std::string> done{"ENTER...", "\r"};
  struct Workload {
    const char* name;
    bench::Job job;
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
  for (const Workload& w : workloads) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(bench::OnTerminal(dir, w.job));
    std::sort(times.begin(), times.end());
    std::printf("%s\t%.6f\n", w.name, times[times.size() / 2]);
    std::fflush(stdout);
  }
  return 0;
}
