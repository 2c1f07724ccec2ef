// How much the direct console costs a program that writes a line per pass.
//
// Writes N lines of about 40 characters into the work area through cprintf
// in three runs of this same program: as a transcript into /dev/null, on
// a pseudo-terminal whose output is read and thrown away, and, as the
// reference, the same lines with plain fwrite into /dev/null. Prints the
// times and the ratios (goals: transcript within 1.3x of fwrite, terminal
// within 2x of the transcript).
//
// Then what a short run costs at its start, as medians of many runs of one
// line: on the terminal against the transcript, and of that the terminfo
// library, which only a terminal run loads: a process that opens it and
// reads the terminal's description against one that ends at once.
//
//   console_bench [N]          (default 200000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "conio.h"
#include "terminfo.h"

namespace {

const char kLine[] = "\r\n%6d the quick brown fox jumps over it";

void WriteWithConsole(int n) {
  window(3, 3, 78, 23);
  textcolor(YELLOW);
  textbackground(BLUE);
  clrscr();
  for (int i = 0; i < n; i++) cprintf(kLine, i);
}

void WriteWithFwrite(int n) {
  char line[64];
  for (int i = 0; i < n; i++) {
    int len = std::snprintf(line, sizeof line, kLine, i);
    std::fwrite(line, 1, static_cast<size_t>(len), stdout);
  }
  std::fflush(stdout);
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void ExecSelf(const char* self, const char* how, const char* n) {
  execl(self, self, how, n, static_cast<char*>(nullptr));
  _exit(127);
}

double RunToDevNull(const char* self, const char* how, const char* n) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    ExecSelf(self, how, n);
  }
  waitpid(pid, nullptr, 0);
  return Seconds(start);
}

double RunOnTerminal(const char* self, const char* n) {
  auto start = std::chrono::steady_clock::now();
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    ExecSelf(self, "console", n);
  }
  char buf[65536];
  for (;;) {
    ssize_t got = read(master, buf, sizeof buf);
    if (got <= 0) break;
  }
  waitpid(pid, nullptr, 0);
  close(master);
  return Seconds(start);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Milliseconds: the medians of rounds alternated runs of each.
void StartUp(const char* self, int rounds) {
  std::vector<double> piped, terminal, loading, none;
  for (int i = 0; i < rounds; i++) {
    piped.push_back(RunToDevNull(self, "console", "1"));
    terminal.push_back(RunOnTerminal(self, "1"));
    loading.push_back(RunToDevNull(self, "terminfo", "0"));
    none.push_back(RunToDevNull(self, "nothing", "0"));
  }
  double p = Median(piped) * 1e3, t = Median(terminal) * 1e3, l = Median(loading) * 1e3, n = Median(none) * 1e3;
  std::printf("start-up, one line: transcript %.2f ms, terminal %.2f ms; loading terminfo %.2f ms (%.2f - %.2f)\n",
              p, t, l - n, l, n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "console") == 0) {
    WriteWithConsole(std::atoi(argv[2]));
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "terminfo") == 0) {
    int err = 0;
    setenv("TERM", "xterm-256color", 1);
    return terminfo::setupterm(nullptr, 1, &err) == terminfo::OK ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "nothing") == 0) return 0;
  if (argc == 3 && std::strcmp(argv[1], "fwrite") == 0) {
    WriteWithFwrite(std::atoi(argv[2]));
    return 0;
  }
  const char* n = argc > 1 ? argv[1] : "200000";
  double reference = RunToDevNull(argv[0], "fwrite", n);
  double transcript = RunToDevNull(argv[0], "console", n);
  double terminal = RunOnTerminal(argv[0], n);
  std::printf("%s lines: fwrite %.3f s, transcript %.3f s, terminal %.3f s\n", n, reference,
              transcript, terminal);
  std::printf("transcript / fwrite = %.2f (goal <= 1.3)\n", transcript / reference);
  std::printf("terminal / transcript = %.2f (goal <= 2)\n", terminal / transcript);
  StartUp(argv[0], 101);
  return 0;
}
