#include "bench_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

// The built programs, or those in $BENCH_PROGRAMS (another build's, to
// measure before against after).
std::string ProgramDir() {
  const char* env = std::getenv("BENCH_PROGRAMS");
  return env != nullptr && *env != '\0' ? env : PROGRAM_DIR;
}

[[noreturn]] void Exec(const std::string& dir, const std::string& program, const std::string& arg) {
  if (chdir(dir.c_str()) != 0) _exit(127);
  std::string path = ProgramDir() + "/" + program;
  if (arg.empty())
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
  else
    execl(path.c_str(), path.c_str(), arg.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

int Wait(pid_t pid) {
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal gives -1, which no exit status (0 to 255) can equal.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The standard input of a piped run: a file holding job.input, or /dev/null.
std::string InputFile(const std::string& dir, const Job& job) {
  if (job.input.empty()) return "/dev/null";
  std::string path = dir + "/.stdin";
  WriteFile(path, job.input);
  return path;
}

bool Type(int master, const std::string& reply) {
  return write(master, reply.data(), reply.size()) == static_cast<ssize_t>(reply.size());
}

}  // namespace

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "benchmark: %s\n", what.c_str());
  std::exit(1);
}

std::string MakeDir(const char* name) {
  // Result files are flushed to disk before they are put in place, by the
  // programs and the floor alike. On a disk that flush takes milliseconds,
  // and varies by as much, which would drown what is measured; in memory
  // (tmpfs) it costs nothing. BENCH_DIR chooses another place.
  const char* env = std::getenv("BENCH_DIR");
  std::string base = env != nullptr && *env != '\0' ? env : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string dir = base + "/" + name + "-XXXXXX";
  // mkdtemp replaces the XXXXXX inside dir itself, so dir holds the real name afterwards.
  if (mkdtemp(dir.data()) == nullptr) Fail("mkdtemp in " + base);
  return dir;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // fclose is checked too, because buffered bytes may reach the file only then and a full disk
  // would show up there.
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
    Fail("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) Fail("cannot read " + path);
  std::string bytes;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

namespace {

double RunPiped(const std::string& dir, const Job& job,
                const std::function<void(const char*, std::size_t)>& sink, int* status) {
  // Written before the clock starts, so preparing the input is not timed.
  std::string input = InputFile(dir, job);
  int fds[2];
  if (sink && pipe(fds) != 0) Fail("pipe");
  Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int in = open(input.c_str(), O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    // fds is filled only when there is a sink; without one standard output goes to /dev/null.
    dup2(sink ? fds[1] : null, 1);
    dup2(null, 2);
    Exec(dir, job.program, job.arg);
  }
  if (sink) {
    // The parent must drop its own copy of the write end, or read would never report the end of
    // the output.
    close(fds[1]);
    char buf[65536];
    ssize_t n;
    // The pipe is drained before the child is waited for; a child with more output than the pipe
    // holds would otherwise block and never end. An interrupted read goes round again without
    // calling the sink.
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) sink(buf, static_cast<std::size_t>(n));
    close(fds[0]);
  }
  *status = Wait(pid);
  return Since(start);
}

}  // namespace

double Piped(const std::string& dir, const Job& job,
             const std::function<void(const char*, std::size_t)>& sink) {
  int status = -1;
  double t = RunPiped(dir, job, sink, &status);
  if (status != job.want) Fail(job.program + " ended with status " + std::to_string(status));
  return t;
}

int Status(const std::string& dir, const Job& job) {
  int status = -1;
  RunPiped(dir, job, nullptr, &status);
  return status;
}

std::string Transcript(const std::string& dir, const Job& job) {
  std::string out;
  Piped(dir, job, [&](const char* s, std::size_t n) { out.append(s, n); });
  return out;
}

double Floor(const std::string& transcript, const std::string& result_bytes, const std::string& result) {
  Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    std::string path = ProgramDir() + "/bench_floor";
    if (result.empty())
      execl(path.c_str(), path.c_str(), transcript.c_str(), static_cast<char*>(nullptr));
    else
      execl(path.c_str(), path.c_str(), transcript.c_str(), result_bytes.c_str(), result.c_str(),
            static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = Wait(pid);
  double t = Since(start);
  if (status != 0) Fail("bench_floor ended with status " + std::to_string(status));
  return t;
}

double OnTerminal(const std::string& dir, const Job& job) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  Clock::time_point start = Clock::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) Fail("forkpty");
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    // LC_ALL overrides LANG, so a value inherited from the caller would defeat the locale set
    // above.
    unsetenv("LC_ALL");
    Exec(dir, job.program, job.arg);
  }
  std::size_t step = 0;  // the dialogue's next text not yet seen
  std::string tail;
  char buf[65536];
  Clock::time_point heard = Clock::now();
  for (;;) {
    pollfd p{master, POLLIN, 0};
    int r = poll(&p, 1, 5);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) {
      // Five quiet milliseconds repeat the latest reply; before the first text has been seen there
      // is nothing to repeat.
      if (step > 0) Type(master, job.dialogue[step - 1].second);
      // A program silent this long waits for a text the dialogue never saw.
      if (Since(heard) > 30) {
        kill(pid, SIGKILL);
        Wait(pid);
        Fail(job.program + " on the terminal: no output for 30 s, waiting for \"" +
             (step < job.dialogue.size() ? job.dialogue[step].first : std::string("its end")) + "\"");
      }
      continue;
    }
    heard = Clock::now();
    ssize_t n = read(master, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EIO: the program has closed the terminal
    // With the dialogue finished, output is still read and dropped, so that the program does not
    // block on a full terminal buffer.
    if (step == job.dialogue.size()) continue;
    tail.append(buf, static_cast<std::size_t>(n));
    const std::string& want = job.dialogue[step].first;
    if (tail.find(want) != std::string::npos) {
      tail.clear();
      Type(master, job.dialogue[step].second);
      step++;
    } else if (tail.size() > want.size()) {
      // Keeps as many trailing bytes as the wanted text has, so a text split between two reads is
      // still found: "m" at the end of one and ": " at the start of the next join to "m: ".
      tail.erase(0, tail.size() - want.size());
    }
  }
  int status = Wait(pid);
  double t = Since(start);
  close(master);
  // A program that ends with the right status but skipped a prompt fails as well, since its time
  // would cover a different run.
  if (status != job.want || step != job.dialogue.size())
    Fail(job.program + " on the terminal ended with status " + std::to_string(status));
  return t;
}

// Running a and b in turn spreads a slow drift of the machine's speed over both series. rounds
// must be at least 1, as the median of an empty series would index outside it.
std::pair<double, double> Alternated(int rounds, const std::function<double()>& a,
                                     const std::function<double()>& b) {
  std::vector<double> ta, tb;
  for (int r = 0; r < rounds; r++) {
    ta.push_back(a());
    tb.push_back(b());
  }
  auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    // Seven rounds give the sorted value at index 3; four give the mean of those at 1 and 2.
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  };
  return {median(ta), median(tb)};
}

void PrintHeader(const char* what) {
  std::printf("%-44s %12s %11s %11s %8s  %s\n", "workload", "bytes", "program", what, "ratio",
              "growth (exponent)");
}

void Print(const std::string& workload, const Row& row, const Row* before) {
  std::printf("%-44s %12zu %9.2f ms %8.2f ms %7.2fx", workload.c_str(), row.bytes, row.program * 1e3,
              row.floor * 1e3, row.program / row.floor);
  // A default-constructed Row has program 0, so the first row of a growth table prints no growth.
  if (before != nullptr && before->program > 0 && before->size > 0 && row.size > before->size) {
    double g = row.program / before->program;
    // The exponent is log(time factor) / log(size factor): going from 16 to 32 with 4 times the
    // time gives log 4 / log 2 = 2, quadratic growth.
    std::printf("  %6.1fx (%.1f)", g, std::log(g) / std::log(row.size / before->size));
  }
  std::printf("\n");
  std::fflush(stdout);
}

namespace {

Row AlternatedRow(int rounds, const std::function<double()>& program, const std::function<double()>& floor) {
  auto [p, f] = Alternated(rounds, program, floor);
  Row row;
  row.program = p;
  row.floor = f;
  return row;
}

}  // namespace

Row AgainstFloor(const std::string& dir, const Job& job, int rounds, std::string* kept) {
  // This run also leaves the result file that is copied below, so it has to come first.
  std::string transcript = Transcript(dir, job);
  std::string file = dir + "/.transcript";
  WriteFile(file, transcript);
  std::string result_bytes, result;
  if (!job.result.empty()) {
    result = dir + "/" + job.result;
    // The floor needs its own copy of the result, because each floor run renames a new file over
    // the program's name.
    result_bytes = dir + "/.result";
    WriteFile(result_bytes, ReadFile(result));
  }
  Row row = AlternatedRow(rounds, [&] { return Piped(dir, job); }, [&] { return Floor(file, result_bytes, result); });
  row.bytes = transcript.size();
  // Moves the transcript out, so its size must be taken before this.
  if (kept != nullptr) *kept = std::move(transcript);
  return row;
}

void GrowthTable(const std::string& dir, int rounds, const std::vector<int>& sizes,
                 const std::function<Job(int)>& job, const std::function<std::string(int, const Job&)>& label) {
  PrintHeader("floor");
  Row before;
  for (int size : sizes) {
    Job j = job(size);
    Row row = AgainstFloor(dir, j, rounds);
    row.size = size;
    Print(label(size, j), row, &before);
    before = row;
  }
}

Row TerminalAgainstTranscript(const std::string& dir, const Job& job, int rounds) {
  // Here row.floor holds the time of the transcript run, not of bench_floor.
  Row row = AlternatedRow(rounds, [&] { return OnTerminal(dir, job); }, [&] { return Piped(dir, job); });
  row.bytes = Transcript(dir, job).size();
  return row;
}

Row TerminalAgainstFloor(const std::string& dir, const Job& job, int rounds) {
  std::string file = dir + "/.terminal-transcript";
  std::string transcript = Transcript(dir, job);
  WriteFile(file, transcript);
  // The floor waits for a key where the transcript's prompt ends, and is
  // answered as the program is.
  std::string waits;
  std::size_t at = 0;
  for (const auto& [prompt, reply] : job.dialogue) {
    // Searching on from the end of the last prompt keeps the offsets ascending and matches
    // repeated prompts in turn. A transcript starting "m: k: " gives the waits 3 and 6.
    std::size_t found = transcript.find(prompt, at);
    if (found == std::string::npos) Fail("the transcript lacks the prompt \"" + prompt + "\"");
    at = found + prompt.size();
    waits += std::to_string(at) + "\n";
  }
  if (!waits.empty()) WriteFile(file + ".waits", waits);
  // The same dialogue drives this job, so OnTerminal finds the prompts in the replayed bytes and
  // answers them just as it does for the program.
  const Job floor{"bench_floor", file, "", 0, "", job.dialogue};
  Row row = AlternatedRow(rounds, [&] { return OnTerminal(dir, job); }, [&] { return OnTerminal(dir, floor); });
  // The transcript's name is reused by the next call in this directory; a leftover waits file
  // would make the floor stop for keys in a job that has no dialogue.
  std::remove((file + ".waits").c_str());
  row.bytes = transcript.size();
  return row;
}

int Rounds(int argc, char** argv, int fallback) {
  // Zero, a negative number or text that atoi reads as 0 becomes 1, which keeps the medians
  // defined.
  return argc > 1 ? std::max(1, std::atoi(argv[1])) : fallback;
}

}  // namespace bench
