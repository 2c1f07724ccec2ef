// tiles, measured two ways in one run:
//
//   transcript: the board 1 2 3 / 4 5 6 / 8 7 0, whose pruned tree is
//               searched to the end (status 6), with standard output on
//               /dev/null: displays a second, against the same search built
//               with the display compiled out (tiles_nodisplay); goal 1.5x;
//   terminal:   the board 2 0 3 / 1 5 7 / 4 8 6, solved after a few hundred
//               displays, on a pseudo-terminal: wall time over the pauses
//               alone (displays x 10 ms); goal 1.1.
//
// Each figure is the best of a few rounds. Nothing passes or fails here.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench_run.h"

namespace {

const char kUnsolvable[] = "3 3\n1 2 3\n4 5 6\n8 7 0\n";
const char kHundreds[] = "3 3\n2 0 3\n1 5 7\n4 8 6\n";
constexpr int kRounds = 5;
constexpr int kTerminalRounds = 3;

using bench::Clock;
using bench::Fail;
using bench::Since;

// One run with standard output on /dev/null (or counted through a pipe
// when displays is given: each display is three "\r\n").
double Piped(const std::string& dir, const char* program, const char* board, int want,
             long* displays = nullptr) {
  if (displays == nullptr) return bench::Piped(dir, program, board, want);
  long crlf = 0;
  char prev = 0;
  double t = bench::Piped(dir, program, board, want, [&](const char* buf, std::size_t n) {
    for (std::size_t k = 0; k < n; k++) {
      if (prev == '\r' && buf[k] == '\n') crlf++;
      prev = buf[k];
    }
  });
  *displays = crlf / 3;
  return t;
}

// Reads the terminal until want has been seen (it may span reads); false
// when the program closed the terminal first.
bool ReadUntil(int master, const char* want) {
  std::string tail;
  char buf[65536];
  std::size_t wlen = std::strlen(want);
  for (;;) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    tail.append(buf, static_cast<std::size_t>(n));
    if (tail.find(want) != std::string::npos) return true;
    if (tail.size() > wlen) tail.erase(0, tail.size() - wlen);
  }
}

// The whole run on an 80 x 25 pseudo-terminal: Enter answers the closing
// prompt as soon as it shows.
double OnTerminal(const std::string& dir, const char* board) {
  int master = -1;
  Clock::time_point start = Clock::now();
  pid_t pid = bench::OnTerminal(dir, "tiles", board, &master);
  bool ok = ReadUntil(master, "Press a key");
  if (ok) ok = write(master, "\r", 1) == 1;
  ReadUntil(master, "\x01never");  // to the end of its output
  int status = bench::Wait(pid);
  double t = Since(start);
  close(master);
  if (!ok || status != 0) Fail("tiles on the terminal");
  return t;
}

void WriteFile(const std::string& path, const char* text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) Fail("cannot write a board");
  std::fputs(text, f);
  std::fclose(f);
}

}  // namespace

int main() {
  char dir[] = "/tmp/tiles-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) Fail("mkdtemp");
  WriteFile(std::string(dir) + "/unsolvable.txt", kUnsolvable);
  WriteFile(std::string(dir) + "/hundreds.txt", kHundreds);

  long displays = 0;
  Piped(dir, "tiles", "unsolvable.txt", 6, &displays);
  double shown = 1e9, bare = 1e9;
  for (int r = 0; r < kRounds; r++) {
    shown = std::min(shown, Piped(dir, "tiles", "unsolvable.txt", 6));
    bare = std::min(bare, Piped(dir, "tiles_nodisplay", "unsolvable.txt", 6));
  }
  std::printf("transcript, 1 2 3 / 4 5 6 / 8 7 0: %ld displays, status 6\n", displays);
  std::printf("  piped to /dev/null:  %8.3f s  %12.0f displays/s\n", shown, displays / shown);
  std::printf("  display compiled out: %7.3f s  %12.0f moves/s\n", bare, displays / bare);
  std::printf("  ratio %.2f (goal 1.5)\n", shown / bare);

  long few = 0;
  Piped(dir, "tiles", "hundreds.txt", 0, &few);
  double term = 1e9;
  for (int r = 0; r < kTerminalRounds; r++) term = std::min(term, OnTerminal(dir, "hundreds.txt"));
  double pauses = few * 0.010;
  std::printf("terminal, 2 0 3 / 1 5 7 / 4 8 6: %ld displays, status 0\n", few);
  std::printf("  wall %.3f s, pauses %.3f s, ratio %.3f (goal 1.1)\n", term, pauses, term / pauses);

  std::filesystem::remove_all(dir);
  return 0;
}
