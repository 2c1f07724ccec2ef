// Running a built program for a benchmark: into /dev/null or a pipe, or on
// an 80 x 25 pseudo-terminal, against the floor: the same bytes written by
// a process that computes nothing (bench_floor), to the same place.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start);
[[noreturn]] void Fail(const std::string& what);

// A fresh scratch directory, and files in it: in $BENCH_DIR, else on
// /dev/shm where it can be written, else in /tmp.
std::string MakeDir(const char* name);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// One run of bin/<program> [arg] in a directory (the programs of
// $BENCH_PROGRAMS, another build's bin/, where it is set). In a pipe, standard input
// holds input and then ends (so key waits return at once); on a terminal
// each reply of the dialogue is typed once its text has been shown, and
// typed again whenever the terminal stays quiet for a few milliseconds
// before the next text shows (the programs discard keys typed ahead).
struct Job {
  std::string program;
  std::string arg;    // empty: no argument
  std::string input;  // standard input in a pipe
  int want;           // the exit status
  std::string result;  // the result file it writes in the directory, or empty
  std::vector<std::pair<std::string, std::string>> dialogue;  // on a terminal
};

// Seconds of one run with standard output on /dev/null or, when sink is
// given, through a pipe whose bytes go to sink. Fails unless the program
// ends with job.want.
double Piped(const std::string& dir, const Job& job,
             const std::function<void(const char*, std::size_t)>& sink = nullptr);
// The exit status of one run into /dev/null.
int Status(const std::string& dir, const Job& job);
// The transcript of one run.
std::string Transcript(const std::string& dir, const Job& job);
// Seconds of bench_floor copying the transcript file's bytes to /dev/null
// as cat does and, when result is given, the bytes of result_bytes to a
// new file by that name.
double Floor(const std::string& transcript, const std::string& result_bytes = "",
             const std::string& result = "");
// Seconds of one run on an 80 x 25 pseudo-terminal (TERM=xterm-256color,
// a UTF-8 locale), to the end of its output.
double OnTerminal(const std::string& dir, const Job& job);

// The medians of rounds alternated runs of a and b.
std::pair<double, double> Alternated(int rounds, const std::function<double()>& a,
                                     const std::function<double()>& b);

// Prints one row: the workload, the transcript's bytes, the program's and
// the floor's median times and their ratio, and (given the row before) the
// growth of the program's time, as a factor and as the exponent of size.
struct Row {
  double program = 0, floor = 0;
  double size = 0;        // the workload's size for the growth exponent
  std::size_t bytes = 0;  // of the program's transcript
};
void PrintHeader(const char* what);
void Print(const std::string& workload, const Row& row, const Row* before = nullptr);

// The program's transcript (and result file) captured once, then the
// program into /dev/null against the floor writing the same, alternated;
// the transcript is kept in *transcript when asked for.
Row AgainstFloor(const std::string& dir, const Job& job, int rounds, std::string* transcript = nullptr);
// AgainstFloor for each size, a row each under one header, labelled
// label(size, job), with the growth over the row before.
void GrowthTable(const std::string& dir, int rounds, const std::vector<int>& sizes,
                 const std::function<Job(int)>& job, const std::function<std::string(int, const Job&)>& label);
// The program on the pseudo-terminal against its own transcript run.
Row TerminalAgainstTranscript(const std::string& dir, const Job& job, int rounds);
// The program on the pseudo-terminal against bench_floor writing its
// transcript's bytes to the same pseudo-terminal and waiting, where each
// prompt of the dialogue ends, for the same reply: the cost of the
// terminal itself and of answering it.
Row TerminalAgainstFloor(const std::string& dir, const Job& job, int rounds);

// The rounds from the command line (argv[1]), else the default.
int Rounds(int argc, char** argv, int fallback);

}  // namespace bench
