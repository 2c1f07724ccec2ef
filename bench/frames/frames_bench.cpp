// Frames, not displays: the runs that change the screen far more often
// than a terminal can show it, on an 80 x 25 pseudo-terminal against the
// same run with its output thrown away, alternated in one run (medians):
//   - tiles on 5 6 0 / 4 3 7 / 2 8 1, hurried by a key once its first board
//     shows (2.8 million displays without their pauses), against its run
//     into a pipe drained by the benchmark;
//   - wordlink2 on 12 words (240 million passes, 171 GB of transcript),
//     against its run into /dev/null.
//
// Goals: tiles within 2x of the pipe, wordlink2 within 3x of /dev/null.
// Nothing passes or fails here.
//
//   frames_bench [rounds]     (default 5)
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_run.h"

int main(int argc, char** argv) {
  int rounds = bench::Rounds(argc, argv, 5);
  std::string dir = bench::MakeDir("frames-bench");
  bench::WriteFile(dir + "/hard.txt", "3 3\n5 6 0\n4 3 7\n2 8 1\n");
  bench::WriteFile(dir + "/twelve.txt",
                   "alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\niota\nkappa\nlambda\nmu\n");
  const bench::Job tiles{"tiles", "hard.txt", "", 6, "", {{"5 6 0", "x"}, {"Press a key", "\r"}}};
  const bench::Job wordlink{
      "wordlink2", "twelve.txt", "", 0, "wordlink.txt", {{"wordlink.txt!", "\r"}, {"ENTER...", "\r"}}};

  std::printf("on an 80 x 25 pseudo-terminal against the output thrown away, median of %d\n", rounds);
  std::printf("%-52s %11s %11s %8s %6s\n", "workload", "terminal", "thrown away", "ratio", "goal");
  auto print = [](const char* what, std::pair<double, double> t, double goal) {
    std::printf("%-52s %8.1f ms %8.1f ms %7.2fx %5.1fx\n", what, t.first * 1e3, t.second * 1e3,
                t.first / t.second, goal);
    std::fflush(stdout);
  };
  print("tiles, 5 6 0 / 4 3 7 / 2 8 1, hurried; a drained pipe",
        bench::Alternated(
            rounds, [&] { return bench::OnTerminal(dir, tiles); },
            [&] { return bench::Piped(dir, tiles, [](const char*, std::size_t) {}); }),
        2);
  print("wordlink2, 12 words; /dev/null",
        bench::Alternated(
            rounds, [&] { return bench::OnTerminal(dir, wordlink); }, [&] { return bench::Piped(dir, wordlink); }),
        3);
  std::filesystem::remove_all(dir);
  return 0;
}
