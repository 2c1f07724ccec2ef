#include "run_program.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef PROGRAM_DIR
#error "PROGRAM_DIR must name the directory of the built programs"
#endif

std::string ProgramPath(const std::string& name) {
  return !name.empty() && name[0] == '/' ? name : std::string(PROGRAM_DIR) + "/" + name;
}

// A failed chdir or execv ends the child with 127, as a shell reports a command not found; _exit
// leaves the stdio buffers copied from the parent unflushed.
void ExecProgram(const std::string& path, const std::vector<std::string>& args, const std::string& dir) {
  if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  _exit(127);
}

RunResult RunProgram(const std::string& name, const RunOptions& options) {
  return RunPath(ProgramPath(name), options);
}

RunResult RunPath(const std::string& path, const RunOptions& options) {
  RunResult result;
  int in[2], out[2], err[2];
  // Close-on-exec keeps the program from holding in[1] itself, which would hide the end of its
  // input; the dup2 copies on 0, 1 and 2 lose the flag.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    return result;
  pid_t pid = fork();
  if (pid == 0) {
    if (options.input) {
      dup2(in[0], 0);
    } else {
      int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
    }
    dup2(out[1], 1);
    dup2(err[1], 2);
    int user = options.as_nobody ? 65534 : options.as_user;
    // Groups and gid change before the uid, as setuid gives up the right to change them.
    if (user >= 0 && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(user)) != 0 ||
         setuid(static_cast<uid_t>(user)) != 0))
      _exit(127);
    ExecProgram(path, options.args, options.dir);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // A program may exit with input unread; the write then fails with EPIPE instead of killing the
  // test process.
  signal(SIGPIPE, SIG_IGN);
  std::string input = options.input.value_or("");
  std::size_t written = 0;
  if (!options.input || input.empty()) {
    close(in[1]);
    in[1] = -1;
  }
  time_t deadline = time(nullptr) + options.timeout_seconds;
  bool out_open = true, err_open = true;
  char buf[65536];
  while (out_open || err_open) {
    pollfd fds[3];
    int n = 0;
    if (out_open) fds[n++] = {out[0], POLLIN, 0};
    if (err_open) fds[n++] = {err[0], POLLIN, 0};
    if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
    int r = poll(fds, n, 1000);
    // Checked after each poll, whose one-second limit lets even a silent program be timed out.
    if (time(nullptr) > deadline) {
      kill(pid, SIGKILL);
      result.timed_out = true;
      break;
    }
    if (r <= 0) continue;
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in[1]) {
        ssize_t w = write(in[1], input.data() + written, input.size() - written);
        if (w > 0) written += static_cast<std::size_t>(w);
        if (w < 0 || written == input.size()) {
          close(in[1]);
          in[1] = -1;
        }
        continue;
      }
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got <= 0) {
        if (fds[i].fd == out[0]) out_open = false;
        else err_open = false;
        continue;
      }
      (fds[i].fd == out[0] ? result.out : result.err).append(buf, static_cast<std::size_t>(got));
    }
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  close(err[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  if (WIFEXITED(st)) result.status = WEXITSTATUS(st);
  if (WIFSIGNALED(st)) result.signal = WTERMSIG(st);
  return result;
}
