// Runs a built program as a user would: arguments, a working directory,
// standard input from bytes (a pipe) and standard output captured (a pipe,
// so the program writes its plain transcript). A program that outlives
// the time limit is killed and reported as such.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct RunResult {
  int status = -1;   // exit status, or -1 when ended by a signal
  int signal = 0;    // the signal that ended it, or 0
  bool timed_out = false;
  std::string out;   // standard output, byte for byte
  std::string err;   // standard error
};

struct RunOptions {
  std::vector<std::string> args;
  std::string dir;                   // working directory ("" = the test's)
  std::optional<std::string> input;  // standard input bytes; none = /dev/null
  int timeout_seconds = 120;
  bool as_nobody = false;            // run by root: as user and group 65534, whom file modes bind
  int as_user = -1;                  // run by root: as this user and the group of the same number
};

// The path of a built program by its name ("zerozone", ...); an absolute
// path stands for itself.
std::string ProgramPath(const std::string& name);

// In a child process: changes to dir (unless empty) and runs the program at
// path with args; never returns.
[[noreturn]] void ExecProgram(const std::string& path, const std::vector<std::string>& args,
                              const std::string& dir);

RunResult RunProgram(const std::string& name, const RunOptions& options);
// The same for the program at path (a shell, for a command line as typed).
RunResult RunPath(const std::string& path, const RunOptions& options);
