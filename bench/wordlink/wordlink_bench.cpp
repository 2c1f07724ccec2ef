// wordlink2 with 9 words: 181440 passes, one console line each.
//
//   transcript: the program with standard output on /dev/null, against a
//               plain loop here that joins the same orders with the same
//               StrLen and writes the same lines with fwrite (goal 1.2x);
//   terminal:   the program on a pseudo-terminal whose output is read and
//               thrown away, against the transcript (goal 2x).
//
// Each figure is the best of a few rounds, all in this one run.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_run.h"
#include "wordlink.h"

namespace {

// Digits only, so the program's closing texts never share a cell with a
// joined line and can be found whole in the terminal's output.
const char* const kWords[] = {"1234", "3456", "5678", "7890", "9012",
                              "2345", "4567", "6789", "8901"};
constexpr int kWordCount = 9;
constexpr int kRounds = 9;

using bench::Clock;
using bench::Since;

// The search's order scheme, written out plainly, on the program's globals.
long Reference(std::FILE* out) {
  Len = kWordCount;
  for (int i = 0; i < Len; i++) {
    std::strcpy(s[i], kWords[i]);
    N[i] = static_cast<std::int16_t>(i + 1);
    A[i] = 1;
  }
  std::uint32_t nf1 = Factorial(Len - 1);
  long passes = 0;
  bool again = true;
  while (again) {
    std::int16_t j = StrLen(N);
    if (j < CrossLen) CrossLen = j;
    std::fwrite("\r\n", 1, 2, out);
    std::fwrite(Buf, 1, static_cast<std::size_t>(j), out);
    passes++;
    int imin = 0, jmin = -1;
    for (int i = 1; i < Len; i++)
      if (A[i] < A[imin]) imin = i;
    for (int i = 0; i < Len; i++)
      if (i != imin && (jmin < 0 || A[i] < A[jmin])) jmin = i;
    A[imin]++;
    A[jmin]++;
    std::swap(N[imin], N[jmin]);
    again = false;
    for (int i = 0; i < Len; i++)
      if (A[i] <= nf1) again = true;
  }
  std::fflush(out);
  return passes;
}

double Transcript(const std::string& dir) { return bench::Piped(dir, "wordlink2", "words.txt", 0); }

// Reads the terminal to the end of the program's output, pressing a key
// as soon as the text of each wait has been shown. The program discards
// keys typed before it waits, so once the first wait has come, a key is
// also pressed whenever the terminal stays quiet for a few milliseconds.
bool ReadAndPress(int master) {
  const char* const waits[] = {"wordlink.txt!", "ENTER..."};
  char buf[65536];
  std::string tail;
  std::size_t next = 0;  // the wait whose text has not been seen yet
  auto press = [&] { return write(master, "x", 1) == 1; };
  for (;;) {
    pollfd p{master, POLLIN, 0};
    int r = poll(&p, 1, 5);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) {
      if (next > 0 && !press()) return false;
      continue;
    }
    ssize_t n = read(master, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return next == 2;  // EIO: the program has closed the terminal
    if (next == 2) continue;
    tail.append(buf, static_cast<std::size_t>(n));
    if (tail.find(waits[next]) != std::string::npos) {
      tail.clear();
      next++;
      if (!press()) return false;
    } else if (tail.size() > 16) {
      tail.erase(0, tail.size() - 16);
    }
  }
}

double OnTerminal(const std::string& dir) {
  int master = -1;
  Clock::time_point start = Clock::now();
  pid_t pid = bench::OnTerminal(dir, "wordlink2", "words.txt", &master);
  bool ok = ReadAndPress(master);
  int status = bench::Wait(pid);
  close(master);
  if (!ok || status != 0) bench::Fail("wordlink2 on the terminal");
  return Since(start);
}

}  // namespace

int main() {
  char dir[] = "/tmp/wordlink-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  std::string words_path = std::string(dir) + "/words.txt";
  std::FILE* w = std::fopen(words_path.c_str(), "w");
  for (int i = 0; i < kWordCount; i++) std::fprintf(w, i ? "\n%s" : "%s", kWords[i]);
  std::fclose(w);
  std::FILE* null = std::fopen("/dev/null", "w");

  double ref = 1e9, transcript = 1e9, terminal = 1e9;
  long passes = 0;
  for (int round = 0; round < kRounds; round++) {
    Clock::time_point start = Clock::now();
    passes = Reference(null);
    ref = std::min(ref, Since(start));
    transcript = std::min(transcript, Transcript(dir));
    terminal = std::min(terminal, OnTerminal(dir));
  }
  std::fclose(null);
  std::remove(words_path.c_str());
  std::remove((std::string(dir) + "/wordlink.txt").c_str());
  rmdir(dir);

  std::printf("wordlink2, %d words, %ld passes (best of %d)\n", kWordCount, passes, kRounds);
  std::printf("  reference loop (fwrite)  %8.4f s\n", ref);
  std::printf("  transcript to /dev/null  %8.4f s   %.2fx the reference (goal 1.2x)\n",
              transcript, transcript / ref);
  std::printf("  pseudo-terminal          %8.4f s   %.2fx the transcript (goal 2x)\n", terminal,
              terminal / transcript);
  return 0;
}
