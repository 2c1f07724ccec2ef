// zerozone against the floor: its transcript into /dev/null, against
// bench_floor writing the same bytes there, alternated in one run
// (medians), for matrices of 25, 50 and 100 rows and columns, with the
// growth of the time. Then 100 x 100 on an 80 x 25 pseudo-terminal
// against the transcript run.
//
// Goals: within 1.5x of the floor; on the terminal within 1.5x of the
// transcript. Nothing passes or fails here.
//
//   zerozone_bench [rounds]     (default 15)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_run.h"

namespace {

// Zeros and small numbers from a fixed generator.
bench::Job Job(const std::string& dir, int n) {
  std::uint32_t seed = 2024u;
  std::string m = std::to_string(n) + " " + std::to_string(n) + "\n";
  for (int i = 0; i < n; i++) {
    for (int j = 0; j < n; j++) {
      seed = seed * 1103515245u + 12345u;
      std::uint32_t r = (seed >> 16) % 4;
      m += (j ? " " : "") + std::to_string(r < 2 ? 0 : static_cast<int>(r) * 7 - 10);
    }
    m += "\n";
  }
  bench::WriteFile(dir + "/matrix.txt", m);
  return {"zerozone", "matrix.txt", "", 0, "zerozone.txt", {}};
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = bench::Rounds(argc, argv, 15);
  std::string dir = bench::MakeDir("zerozone-bench");

  std::printf("zerozone: transcript into /dev/null against the floor, median of %d\n", rounds);
  bench::GrowthTable(
      dir, rounds, {25, 50, 100}, [&](int n) { return Job(dir, n); },
      [](int n, const bench::Job&) { return std::to_string(n) + " x " + std::to_string(n); });

  std::printf("\non an 80 x 25 pseudo-terminal against the transcript, median of %d\n", rounds);
  bench::PrintHeader("transcript");
  bench::Job job = Job(dir, 100);
  bench::Row row = bench::TerminalAgainstTranscript(dir, job, rounds);
  bench::Print("100 x 100", row);
  std::printf("\ngoals: 1.5x the floor; 1.5x the transcript on the terminal\n");
  std::filesystem::remove_all(dir);
  return 0;
}
