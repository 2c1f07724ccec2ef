// textfix2 and textfix on source and target pairs that need many edit
// passes, at lengths 16, 32, 64 and 127 (the 127-character target with a
// 126-character source: a first line of 127 would leave its line end to
// the second read). For each, in this one run:
//
//   transcript:   the program with standard output on /dev/null and keys
//                 at the end of input;
//   compiled out: the same program built with the search's console output
//                 compiled out (textfix2_nooutput, textfix_nooutput).
//
// Goal: the transcript within 1.3x at 127. The growth columns show how the
// time rises with the length. Each time is the best of a few rounds.
//
//   textfix_bench [rounds]
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_run.h"

namespace {

using bench::Fail;

// Letters from a fixed generator, so every run measures the same pairs.
std::string Word(std::uint32_t& seed, int n, const char* letters, int count) {
  std::string w;
  for (int i = 0; i < n; i++) {
    seed = seed * 1103515245u + 12345u;
    w += letters[(seed >> 16) % static_cast<std::uint32_t>(count)];
  }
  return w;
}

// One run in dir with keys at the end of input. Standard output goes to
// /dev/null, or through a pipe whose bytes are counted when bytes is given.
double Run(const std::string& dir, const std::string& program, int want, long* bytes = nullptr) {
  if (bytes == nullptr) return bench::Piped(dir, program, "in.txt", want);
  *bytes = 0;
  return bench::Piped(dir, program, "in.txt", want, [&](const char*, std::size_t n) { *bytes += static_cast<long>(n); });
}

long Lines(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) Fail("no result file " + path);
  long n = 0;
  for (int c; (c = std::fgetc(f)) != EOF;)
    if (c == '\n') n++;
  std::fclose(f);
  return n;
}

struct Program {
  const char* name;
  const char* result;
  int status;  // random pairs drive textfix2 into its pass limit, short of the target
};

void Measure(const Program& p, const std::string& dir, int rounds) {
  std::printf("%s: transcript to /dev/null against output compiled out, best of %d\n", p.name, rounds);
  std::printf("  length  passes  transcript bytes   transcript  compiled out  ratio  growth (exponent)\n");
  const int lengths[] = {16, 32, 64, 127};
  double before = 0;
  int before_n = 0;
  for (int n : lengths) {
    std::uint32_t seed = 1984u + static_cast<std::uint32_t>(n);
    std::string target = Word(seed, n, "abcdefgh", 8);
    std::string source = Word(seed, std::min(n, 126), "abcdefgh", 8);
    if (std::FILE* f = std::fopen((dir + "/in.txt").c_str(), "w")) {
      std::fprintf(f, "%s\n%s\n", source.c_str(), target.c_str());
      std::fclose(f);
    } else {
      Fail("cannot write the input");
    }
    long bytes = 0;
    Run(dir, p.name, p.status, &bytes);
    long passes = Lines(dir + "/" + p.result) - 2;
    double shown = 1e9, bare = 1e9;
    std::string quiet = std::string(p.name) + "_nooutput";
    for (int r = 0; r < rounds; r++) {
      shown = std::min(shown, Run(dir, p.name, p.status));
      bare = std::min(bare, Run(dir, quiet, p.status));
    }
    std::printf("  %6d  %6ld  %16ld  %9.4f s  %10.4f s  %5.2f", n, passes, bytes, shown, bare, shown / bare);
    if (before > 0)
      std::printf("  %6.1fx (%.1f)", shown / before, std::log(shown / before) / std::log(double(n) / before_n));
    std::printf("\n");
    before = shown;
    before_n = n;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  char dir[] = "/tmp/textfix-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) Fail("mkdtemp");
  Measure({"textfix2", "txtfix.txt", 4}, dir, rounds);
  Measure({"textfix", "textfix.txt", 0}, dir, rounds);
  std::printf("goal: ratio within 1.3 at length 127\n");
  std::filesystem::remove_all(dir);
  return 0;
}
