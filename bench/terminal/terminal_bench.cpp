// What a terminal costs a short run: every program on a small input, on an
// 80 x 25 pseudo-terminal against the same run with its output into a
// pipe, alternated in one run (medians). A run of a millisecond or two
// shows there what the terminal adds once (the terminal description, the
// locale, the first frames) rather than per line. tiles pauses 10 ms a
// display on the terminal only: those pauses are added to the pipe's time.
//
// Goal: every program within 1.3x of its run into a pipe. Nothing passes
// or fails here.
//
//   terminal_bench [rounds]     (default 15)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench_run.h"
#include "programs.h"

namespace {

struct Short {
  const char* name;
  bench::Job job;
  const char* file;   // the input file's name, or empty
  const char* bytes;  // its text
  int displays;       // the 10 ms pauses on the terminal
};

// The result file the build declares for the program; empty: none.
std::string Result(std::string_view program) { return std::string(suite::Named(program).result); }

// A board's displays: each is a "\r\n" and three rows.
int Displays(const std::string& transcript) {
  long crlf = 0;
  for (std::size_t k = 1; k < transcript.size(); k++) crlf += transcript[k - 1] == '\r' && transcript[k] == '\n';
  return static_cast<int>(crlf / 3);
}

bench::Row AgainstPipe(const std::string& dir, const Short& s, int rounds) {
  auto discard = [](const char*, std::size_t) {};
  bench::Row row;
  auto [t, p] = bench::Alternated(
      rounds, [&] { return bench::OnTerminal(dir, s.job); }, [&] { return bench::Piped(dir, s.job, discard); });
  row.program = t;
  row.floor = p + s.displays * 0.010;
  row.bytes = bench::Transcript(dir, s.job).size();
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = bench::Rounds(argc, argv, 15);
  std::string dir = bench::MakeDir("terminal-bench");
  const std::pair<std::string, std::string> done{"ENTER...", "x"};
  const Short runs[] = {
      {"zerozone, 10 x 10",
       {"zerozone", "m.txt", "", 0, Result("zerozone"), {}},
       "m.txt",
       "10 10\n"
       "0 1 0 0 2 0 0 3 0 0\n1 1 0 4 0 0 5 0 0 6\n0 0 0 0 7 0 0 0 8 0\n9 0 1 0 0 0 2 0 0 3\n"
       "0 0 0 4 0 5 0 0 6 0\n0 7 0 0 0 0 0 8 0 0\n9 0 0 1 0 2 0 0 0 3\n0 0 4 0 0 0 5 0 6 0\n"
       "0 7 0 0 8 0 0 9 0 0\n1 0 0 2 0 0 3 0 0 4\n",
       0},
      {"tiles, 1 2 3 / 4 5 0 / 7 8 6",
       {"tiles", "b.txt", "", 0, Result("tiles"), {{"Press a key", "\r"}}},
       "b.txt",
       "3 3\n1 2 3\n4 5 0\n7 8 6\n",
       -1},
      {"wordlink2, 3 words",
       {"wordlink2", "w.txt", "", 0, Result("wordlink2"), {{Result("wordlink2") + "!", "x"}, done}},
       "w.txt",
       "12\n23\n34",
       0},
      {"textfix2, 16 characters",
       {"textfix2", "p.txt", "", 0, Result("textfix2"), {{Result("textfix2") + "!", "x"}, done}},
       "p.txt",
       "abcdefghabcdefgh\nabdcefhgabcxdefh\n",
       0},
      {"textfix, 16 characters",
       {"textfix", "p.txt", "", 0, Result("textfix"), {{Result("textfix") + "!", "x"}, done}},
       "p.txt",
       "abcdefghabcdefgh\nabdcefhgabcxdefh\n",
       0},
      {"choosek, m 4, k 2", {"choosek", "", "4\n2\n", 0, "", {{"m: ", "4\r"}, {"k: ", "2\r"}}}, "", "", 0},
      {"samesum", {"samesum", "", "", 0, "", {}}, "", "", 0},
  };

  for (const suite::Program& program : suite::kPrograms)
    if (std::none_of(std::begin(runs), std::end(runs), [&](const Short& s) { return s.job.program == program.name; })) {
      std::fprintf(stderr, "terminal_bench: %s has no run here\n", std::string(program.name).c_str());
      return 1;
    }

  std::printf("on an 80 x 25 pseudo-terminal against a pipe, median of %d\n", rounds);
  bench::PrintHeader("pipe");
  for (Short s : runs) {
    if (*s.file != '\0') bench::WriteFile(dir + "/" + s.file, s.bytes);
    s.job.want = bench::Status(dir, s.job);
    if (s.displays < 0) s.displays = Displays(bench::Transcript(dir, s.job));
    bench::Print(s.name, AgainstPipe(dir, s, rounds));
  }
  // What the terminal itself costs such a run: its transcript written
  // there by a process that computes nothing, answered at the same
  // prompts (and, for tiles, its pauses added).
  std::printf("\non the pseudo-terminal against the floor there, median of %d\n", rounds);
  bench::PrintHeader("floor");
  for (Short s : runs) {
    if (*s.file != '\0') bench::WriteFile(dir + "/" + s.file, s.bytes);
    s.job.want = bench::Status(dir, s.job);
    bench::Row row = bench::TerminalAgainstFloor(dir, s.job, rounds);
    if (s.displays != 0) row.floor += Displays(bench::Transcript(dir, s.job)) * 0.010;
    bench::Print(s.name, row);
  }
  std::printf("\ngoal: 1.3x the pipe (the terminal's own floor shows what of that it allows)\n");
  std::filesystem::remove_all(dir);
  return 0;
}
