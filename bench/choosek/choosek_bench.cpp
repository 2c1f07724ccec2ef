// choosek against the floor: its transcript into /dev/null, against
// bench_floor writing the same bytes there, alternated in one run
// (medians), for m from 16 to 28 with k = m / 2 (m 28: about 40 million
// trace lines), with the growth of the time. Then m 20 on an 80 x 25
// pseudo-terminal against the transcript run.
//
// Goals: within 10x of the floor; on the terminal within 1.5x of the
// transcript. Nothing passes or fails here.
//
//   choosek_bench [rounds]     (default 7)
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_run.h"

namespace {

bench::Job Job(int m) {
  std::string sm = std::to_string(m), sk = std::to_string(m / 2);
  return {"choosek", "", sm + "\n" + sk + "\n", 0, "", {{"m: ", sm + "\r"}, {"k: ", sk + "\r"}}};
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = bench::Rounds(argc, argv, 7);
  std::string dir = bench::MakeDir("choosek-bench");

  std::printf("choosek: transcript into /dev/null against the floor, median of %d\n", rounds);
  bench::GrowthTable(dir, rounds, {16, 20, 24, 28}, Job, [](int m, const bench::Job&) {
    return "m " + std::to_string(m) + ", k " + std::to_string(m / 2);
  });

  std::printf("\non an 80 x 25 pseudo-terminal against the transcript, median of %d\n", rounds);
  bench::PrintHeader("transcript");
  bench::Row row = bench::TerminalAgainstTranscript(dir, Job(20), rounds);
  bench::Print("m 20, k 10", row);
  // The terminal shows the transcript itself, so a terminal's own speed
  // bounds the run: the same bytes written there by a process that
  // computes nothing.
  std::printf("\non the pseudo-terminal against the floor there, median of %d\n", rounds);
  bench::PrintHeader("floor");
  row = bench::TerminalAgainstFloor(dir, Job(20), rounds);
  bench::Print("m 20, k 10", row);
  std::printf("\ngoals: 10x the floor; 1.5x the transcript on the terminal (the terminal's\n"
              "own floor shows what of that it allows)\n");
  std::filesystem::remove_all(dir);
  return 0;
}
