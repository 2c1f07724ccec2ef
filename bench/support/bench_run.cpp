#include "bench_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

[[noreturn]] void Exec(const std::string& dir, const std::string& program, const std::string& arg) {
  if (chdir(dir.c_str()) != 0) _exit(127);
  std::string path = std::string(PROGRAM_DIR) + "/" + program;
  execl(path.c_str(), path.c_str(), arg.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "benchmark: %s\n", what.c_str());
  std::exit(1);
}

int Wait(pid_t pid) {
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

double Piped(const std::string& dir, const std::string& program, const std::string& arg, int want,
             const std::function<void(const char*, std::size_t)>& sink) {
  int fds[2];
  if (sink && pipe(fds) != 0) Fail("pipe");
  Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(sink ? fds[1] : null, 1);
    Exec(dir, program, arg);
  }
  if (sink) {
    close(fds[1]);
    char buf[65536];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) sink(buf, static_cast<std::size_t>(n));
    close(fds[0]);
  }
  int status = Wait(pid);
  double t = Since(start);
  if (status != want) Fail(program + " ended with status " + std::to_string(status));
  return t;
}

pid_t OnTerminal(const std::string& dir, const std::string& program, const std::string& arg,
                 int* master) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  pid_t pid = forkpty(master, nullptr, nullptr, &ws);
  if (pid < 0) Fail("forkpty");
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    Exec(dir, program, arg);
  }
  return pid;
}

}  // namespace bench
