// tiles against the floor: its transcript into /dev/null, against
// bench_floor writing the same bytes there, alternated in one run
// (medians), on boards whose whole pruned tree is searched (status 6).
// Then on an 80 x 25 pseudo-terminal, where every display pauses 10 ms: a
// board solved after a few hundred displays, against its transcript run
// plus those pauses.
//
// Goals: within 3x of the floor; on the terminal within 1.5x of the
// transcript and its pauses. Nothing passes or fails here.
//
//   tiles_bench [rounds]     (default 7)
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_run.h"

namespace {

struct Board {
  const char* name;
  const char* rows;
  int status;
};

const Board kSearched[] = {
    {"5 6 0 / 4 3 7 / 2 8 1", "3 3\n5 6 0\n4 3 7\n2 8 1\n", 6},
    {"1 2 3 / 4 5 6 / 8 7 0", "3 3\n1 2 3\n4 5 6\n8 7 0\n", 6},
};
const Board kOnTerminal = {"2 0 3 / 1 5 7 / 4 8 6", "3 3\n2 0 3\n1 5 7\n4 8 6\n", 0};

bench::Job Job(const std::string& dir, const Board& b) {
  bench::WriteFile(dir + "/board.txt", b.rows);
  return {"tiles", "board.txt", "", b.status, b.status == 0 ? "tiles.txt" : "", {{"Press a key", "\r"}}};
}

// Each display begins with a clear and shows three rows, each after "\r\n".
long Displays(const std::string& transcript) {
  long crlf = 0;
  for (std::size_t k = 1; k < transcript.size(); k++)
    if (transcript[k - 1] == '\r' && transcript[k] == '\n') crlf++;
  return crlf / 3;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = bench::Rounds(argc, argv, 7);
  std::string dir = bench::MakeDir("tiles-bench");

  std::printf("tiles: transcript into /dev/null against the floor, median of %d\n", rounds);
  bench::PrintHeader("floor");
  for (const Board& b : kSearched) {
    std::string transcript;
    bench::Row row = bench::AgainstFloor(dir, Job(dir, b), rounds, &transcript);
    bench::Print(std::string(b.name) + ", " + std::to_string(Displays(transcript)) + " displays", row);
  }

  std::printf("\non an 80 x 25 pseudo-terminal against the transcript and the pauses, median of %d\n",
              rounds);
  bench::PrintHeader("transcript+");
  bench::Job job = Job(dir, kOnTerminal);
  std::string transcript = bench::Transcript(dir, job);
  long displays = Displays(transcript);
  bench::Row row = bench::TerminalAgainstTranscript(dir, job, rounds);
  row.floor += displays * 0.010;
  bench::Print(std::string(kOnTerminal.name) + ", " + std::to_string(displays) + " displays", row);
  std::printf("\ngoals: 3x the floor; 1.5x the transcript and its pauses on the terminal\n");
  std::filesystem::remove_all(dir);
  return 0;
}
