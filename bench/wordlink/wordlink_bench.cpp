// wordlink2 against the floor: its transcript into /dev/null, against
// bench_floor writing the same bytes there, alternated in one run
// (medians), for 5 to 10 words (10 words: 1.8 million passes, one console
// line each), with the growth of the time. Then the lists whose lines
// cost least to join, so that the passes themselves are what is measured:
// 10 and 12 empty words (12: 240 million passes, each an empty line) and
// 10 one-letter words. Then 9 words on an 80 x 25 pseudo-terminal against
// the transcript run.
//
// Goals: within 3x of the floor, every list; on the terminal within 1.5x
// of the transcript. Nothing passes or fails here.
//
//   wordlink_bench [rounds]     (default 7)
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_run.h"

namespace {

// Digits only, so the program's closing texts never share a cell with a
// joined line and can be found whole in the terminal's output.
const char* const kWords[] = {"1234", "3456", "5678", "7890", "9012",
                              "2345", "4567", "6789", "8901", "0123"};

bench::Job Job(const std::string& dir, const std::string& list) {
  bench::WriteFile(dir + "/words.txt", list);
  return {"wordlink2", "words.txt", "", 0, "wordlink.txt", {{"wordlink.txt!", "x"}, {"ENTER...", "x"}}};
}

bench::Job Job(const std::string& dir, int words) {
  std::string list;
  for (int i = 0; i < words; i++) list += std::string(i ? "\n" : "") + kWords[i];
  return Job(dir, list);
}

// count words of the given length, one a line, from the digits in turn.
bench::Job Short(const std::string& dir, int count, int length) {
  std::string list;
  for (int i = 0; i < count; i++) {
    if (i) list += "\n";
    for (int k = 0; k < length; k++) list += static_cast<char>('0' + (i + k) % 10);
  }
  return Job(dir, list);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = bench::Rounds(argc, argv, 7);
  std::string dir = bench::MakeDir("wordlink-bench");

  std::printf("wordlink2: transcript into /dev/null against the floor, median of %d\n", rounds);
  bench::GrowthTable(
      dir, rounds, {5, 6, 7, 8, 9, 10}, [&](int words) { return Job(dir, words); },
      [](int words, const bench::Job&) { return std::to_string(words) + " words"; });

  std::printf("\nwordlink2, the cheapest lines: into /dev/null against the floor, median of %d\n", rounds);
  bench::PrintHeader("floor");
  const struct {
    int count, length;
    const char* name;
  } kCheap[] = {{10, 0, "10 empty words"}, {12, 0, "12 empty words"}, {10, 1, "10 one-letter words"}};
  for (const auto& c : kCheap) bench::Print(c.name, bench::AgainstFloor(dir, Short(dir, c.count, c.length), rounds));

  std::printf("\non an 80 x 25 pseudo-terminal against the transcript, median of %d\n", rounds);
  bench::PrintHeader("transcript");
  bench::Job job = Job(dir, 9);
  bench::Row row = bench::TerminalAgainstTranscript(dir, job, rounds);
  bench::Print("9 words", row);
  std::printf("\ngoals: 3x the floor; 1.5x the transcript on the terminal\n");
  std::filesystem::remove_all(dir);
  return 0;
}
