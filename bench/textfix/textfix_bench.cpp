// textfix2 and textfix against the floor: each program's transcript into
// /dev/null, against bench_floor writing the same bytes there, alternated
// in one run (medians). Pairs of a fixed generator at 16, 32, 64 and 127
// characters (the 127-character target with a 126-character source: a
// first line of 127 would leave its line end to the second read), with
// the growth of the time; textfix2 also on a pair from 26 letters and on
// two pairs of 126 characters that cost it most: a target that is the
// source (4 letters) rotated by 40, and one a dozen edits away. Then
// the 127-character pairs on an 80 x 25 pseudo-terminal against their own
// transcript runs, and against the floor on the same pseudo-terminal,
// answered at the same two prompts (what the terminal allows).
//
// Goals: textfix2 within 10x of the floor (3x on the rotated and the
// edited pair), textfix within 1.5x; on the
// terminal within 1.5x of the transcript. Nothing passes or fails here.
//
//   textfix_bench [rounds]     (default 9)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_run.h"

namespace {

// Letters from a fixed generator, so every run measures the same pairs.
std::string Word(std::uint32_t& seed, int n, const char* letters, int count) {
  std::string w;
  for (int i = 0; i < n; i++) {
    seed = seed * 1103515245u + 12345u;
    w += letters[(seed >> 16) % static_cast<std::uint32_t>(count)];
  }
  return w;
}

const char kEight[] = "abcdefgh";
const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz";

std::string Pair(int n, const char* letters) {
  int count = static_cast<int>(std::char_traits<char>::length(letters));
  std::uint32_t seed = 1984u + static_cast<std::uint32_t>(n) + (count == 8 ? 0u : 7u);
  std::string target = Word(seed, n, letters, count);
  std::string source = Word(seed, std::min(n, 126), letters, count);
  return source + "\n" + target + "\n";
}

// 126 letters and the same rotated left by 40.
std::string Rotated() {
  std::uint32_t seed = 40u;
  std::string source = Word(seed, 126, kEight, 4);
  return source + "\n" + source.substr(40) + source.substr(0, 40) + "\n";
}

// 126 letters and the same after twelve edits: a letter changed, put in
// or taken out at a place of the generator's choosing.
std::string Edited() {
  std::uint32_t seed = 12u;
  std::string source = Word(seed, 126, kEight, 8);
  std::string target = source;
  for (int e = 0; e < 12; e++) {
    std::string letter = Word(seed, 1, kEight, 8);
    seed = seed * 1103515245u + 12345u;
    std::size_t at = (seed >> 16) % target.size();
    switch (e % 3) {
      case 0: target[at] = letter[0]; break;
      case 1: target.insert(at, letter); break;
      default: target.erase(at, 1); break;
    }
  }
  return source + "\n" + target + "\n";
}

struct Program {
  const char* name;
  const char* result;
};

// A job on the input file, with the status its search ends with (0, or 4
// when textfix2 stops at its pass limit short of the target).
bench::Job Job(const std::string& dir, const Program& p, const std::string& name, const std::string& pair) {
  bench::WriteFile(dir + "/" + name, pair);
  bench::Job job{p.name, name, "", 0, p.result, {{std::string(p.result) + "!", "x"}, {"ENTER...", "x"}}};
  job.want = bench::Status(dir, job);
  return job;
}

std::string Label(int n, const bench::Job& job) {
  return std::to_string(n) + " characters" + (job.want == 4 ? " (pass limit)" : "");
}

void Growth(const std::string& dir, const Program& p, int rounds) {
  std::printf("\n%s: transcript into /dev/null against the floor, median of %d\n", p.name, rounds);
  bench::GrowthTable(
      dir, rounds, {16, 32, 64, 127},
      [&](int n) { return Job(dir, p, "in" + std::to_string(n) + ".txt", Pair(n, kEight)); }, Label);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = bench::Rounds(argc, argv, 9);
  std::string dir = bench::MakeDir("textfix-bench");
  const Program textfix2{"textfix2", "txtfix.txt"};
  const Program textfix{"textfix", "textfix.txt"};
  Growth(dir, textfix2, rounds);
  {
    bench::Job job = Job(dir, textfix2, "letters.txt", Pair(127, kAlphabet));
    bench::Print(Label(127, job) + ", 26 letters", bench::AgainstFloor(dir, job, rounds));
    job = Job(dir, textfix2, "rotated.txt", Rotated());
    bench::Print(Label(126, job) + ", rotated by 40", bench::AgainstFloor(dir, job, rounds));
    job = Job(dir, textfix2, "edited.txt", Edited());
    bench::Print(Label(126, job) + ", 12 edits apart", bench::AgainstFloor(dir, job, rounds));
  }
  Growth(dir, textfix, rounds);

  const bench::Job on_terminal[] = {Job(dir, textfix2, "in127.txt", Pair(127, kEight)),
                                    Job(dir, textfix, "in127.txt", Pair(127, kEight))};
  std::printf("\non an 80 x 25 pseudo-terminal against the transcript, median of %d\n", rounds);
  bench::PrintHeader("transcript");
  for (const bench::Job& job : on_terminal)
    bench::Print(job.program + ", " + Label(127, job), bench::TerminalAgainstTranscript(dir, job, rounds));
  // What the terminal allows: the transcript written there by a process
  // that computes nothing, answered at the same two prompts.
  std::printf("\non the pseudo-terminal against the floor there, median of %d\n", rounds);
  bench::PrintHeader("floor");
  for (const bench::Job& job : on_terminal)
    bench::Print(job.program + ", " + Label(127, job), bench::TerminalAgainstFloor(dir, job, rounds));
  std::printf("\ngoals: textfix2 10x (3x rotated and edited) and textfix 1.5x the floor; 1.5x the\n"
              "transcript on the terminal (the terminal's own floor shows what of that it allows)\n");
  std::filesystem::remove_all(dir);
  return 0;
}
