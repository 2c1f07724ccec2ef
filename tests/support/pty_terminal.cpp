#include "pty_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <vterm.h>
}

#include "run_program.h"

// The PC order has blue in bit 0 and red in bit 2, the ANSI order the reverse; bit 3, brightness,
// stays. Light red, 12 = 8 + 4, becomes 8 + 1 = 9.
int AnsiOf(int pc) {
  static const int base[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return base[pc & 7] + (pc & 8);
}

namespace {

long NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// Six bits go into each following byte: Ж, U+0416, becomes D0 96.
void AppendUtf8(std::string& s, uint32_t u) {
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (u >> 18));
    s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
}

int ColourIndex(const VTermColor& c, bool foreground) {
  // The default is asked for first, as libvterm marks it by a flag beside the colour's own value.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return -2;  // an RGB colour: never sent by the programs
}

void WriteBack(const char* s, size_t len, void* user) {
  int fd = *static_cast<int*>(user);
  // A write may take only part of the bytes, so the rest is offered again.
  while (len > 0) {
    ssize_t n = write(fd, s, len);
    if (n <= 0) return;
    s += n;
    len -= static_cast<size_t>(n);
  }
}

}  // namespace

int Terminal::OnTermProp(int prop, void* val, void* user) {
  auto* self = static_cast<Terminal*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) self->altscreen_on_ = static_cast<VTermValue*>(val)->boolean;
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = static_cast<VTermValue*>(val)->boolean;
  return 1;
}

namespace {

// In the child that stands for the shell: runs the program as the
// terminal's foreground job and ends as it ended.
[[noreturn]] void RunAsJob(const std::string& path, const TerminalOptions& options, int report,
                           int out) {
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  int go[2];
  if (pipe(go) != 0) _exit(127);
  pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    char c;
    close(go[1]);
    if (read(go[0], &c, 1) != 1) _exit(127);  // until its place among the jobs is set
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("NO_COLOR");  // the colours are the test's to choose
    setenv("TERM", options.term.c_str(), 1);
    for (const std::string& e : options.env) putenv(strdup(e.c_str()));
    for (int sig : options.ignored) signal(sig, SIG_IGN);
    if (out >= 0) dup2(out, 1);
    if (!options.stdout_file.empty()) {
      int fd = open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(127);
      dup2(fd, 1);
    }
    ExecProgram(path, options.args, options.dir);
  }
  setpgid(child, child);
  signal(SIGTTOU, SIG_IGN);
  if (!options.background) tcsetpgrp(0, child);
  close(go[0]);
  // The modes before the program could change them, then its pid.
  termios modes{};
  tcgetattr(0, &modes);
  if (write(report, &modes, sizeof modes) != sizeof modes ||
      write(report, &child, sizeof child) != sizeof child || write(go[1], "g", 1) != 1)
    _exit(127);
  int st = 0;
  for (;;) {
    pid_t r = waitpid(child, &st, WUNTRACED);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) _exit(127);
    if (!WIFSTOPPED(st)) break;
  }
  if (WIFEXITED(st)) _exit(WEXITSTATUS(st));
  int sig = WTERMSIG(st);
  signal(sig, SIG_DFL);
  kill(getpid(), sig);
  _exit(128 + sig);
}

std::string ReadProc(int pid, const char* what) {
  std::string path = "/proc/" + std::to_string(pid) + "/" + what;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return "";
  char buf[512];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
}

char ProcState(int pid) {
  std::string stat = ReadProc(pid, "stat");
  // The state follows the command name, which is in parentheses and may itself hold blanks or a
  // ')', so the last one is looked for.
  std::size_t paren = stat.rfind(')');
  return paren == std::string::npos || paren + 2 >= stat.size() ? '?' : stat[paren + 2];
}

}  // namespace

Terminal::Terminal(const std::string& program, const TerminalOptions& options)
    : pipe_held_(options.hold_pipe), rows_(options.rows), cols_(options.cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  std::string path = ProgramPath(program);
  int report[2], out[2] = {-1, -1};
  if (pipe2(report, O_CLOEXEC) != 0) return;
  if (options.stdout_pipe && pipe2(out, O_CLOEXEC) != 0) return;
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) RunAsJob(path, options, report[1], out[1]);
  close(report[1]);
  if (read(report[0], &start_modes_, sizeof start_modes_) != sizeof start_modes_ ||
      read(report[0], &program_, sizeof program_) != sizeof program_)
    program_ = -1;
  close(report[0]);
  if (out[1] >= 0) {
    close(out[1]);
    pipe_ = out[0];
    fcntl(pipe_, F_SETFL, fcntl(pipe_, F_GETFL) | O_NONBLOCK);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, WriteBack, &master_);
  vts_ = vterm_obtain_screen(vt_);
  static VTermScreenCallbacks callbacks{};
  callbacks.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
    return Terminal::OnTermProp(prop, val, user);
  };
  vterm_screen_set_callbacks(vts_, &callbacks, this);
  vterm_screen_enable_altscreen(vts_, options.altscreen ? 1 : 0);
  vterm_screen_reset(vts_, 1);
}

Terminal::~Terminal() {
  if (!exited_ && pid_ > 0) {
    // The program needs a signal of its own, as the one sent to pid_ reaches just the child that
    // stands for the shell.
    if (program_ > 0) kill(program_, SIGKILL);
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  if (pipe_ >= 0) close(pipe_);
  if (vt_ != nullptr) vterm_free(vt_);
}

void Terminal::Reap(bool block) {
  if (exited_ || pid_ <= 0) return;
  int st = 0;
  pid_t r = waitpid(pid_, &st, block ? 0 : WNOHANG);
  if (r == pid_) {
    exited_ = true;
    // A death by signal is given as shells give it: SIGKILL, 9, makes 137.
    exit_code_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
}

void Terminal::Pump(int ms) {
  if (!held_.empty()) vterm_input_write(vt_, held_.data(), held_.size());
  held_.clear();
  Read(ms, false);
  vterm_screen_flush_damage(vts_);
}

void Terminal::Read(int ms, bool hold) {
  long until = NowMs() + ms;
  char buf[65536];
  for (;;) {
    long left = until - NowMs();
    if (pipe_ >= 0 && !pipe_held_) {
      ssize_t n;
      while ((n = read(pipe_, buf, sizeof buf)) > 0) piped_.append(buf, static_cast<std::size_t>(n));
    }
    pollfd p{master_, POLLIN, 0};
    poll(&p, 1, left > 0 ? static_cast<int>(left < 20 ? left : 20) : 0);
    // A read, even when the poll saw nothing: one that finds nothing first
    // waits for what the terminal is still passing on from the program's
    // side, so each pump ends with all the program wrote before it read.
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      if (hold)
        held_.append(buf, static_cast<std::size_t>(n));
      else
        vterm_input_write(vt_, buf, static_cast<size_t>(n));
      bytes_read_ += static_cast<std::size_t>(n);
      output_.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN) {
      // EIO: the program closed its side; nothing more will come.
      Reap(false);
      if (left > 0) usleep(1000);
    }
    if (NowMs() >= until) break;
  }
}

bool Terminal::WaitFor(const std::function<bool()>& pred, int timeout_ms) {
  long until = NowMs() + timeout_ms;
  while (!pred()) {
    if (NowMs() >= until) return false;
    Pump(20);
  }
  // The program may have finished its output and gone to its wait after
  // the pump's last read: what it wrote before the wait is read too.
  if (BlockedOnRead()) Pump(0);
  return true;
}

// Feeds the screen a byte at a time and tests after each. If held_ is "abc" and the condition is
// met after "b", fed is 2 and "c" stays for the next wait or Pump.
bool Terminal::WaitForExactly(const std::function<bool()>& pred, int timeout_ms) {
  long until = NowMs() + timeout_ms;
  for (;;) {
    std::size_t fed = 0;
    bool met = pred();
    while (!met && fed < held_.size()) {
      vterm_input_write(vt_, &held_[fed++], 1);
      met = pred();
    }
    held_.erase(0, fed);
    if (met || NowMs() >= until) {
      vterm_screen_flush_damage(vts_);
      return met;
    }
    Read(20, true);
  }
}

TerminalCell Terminal::At(int row, int col) const {
  TerminalCell out;
  VTermScreenCell c;
  // Callers count rows and columns from 1, libvterm from 0.
  VTermPos pos{row - 1, col - 1};
  if (!vterm_screen_get_cell(vts_, pos, &c)) return out;
  out.glyph.clear();
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) AppendUtf8(out.glyph, c.chars[i]);
  // A cell never written has no characters; it reads as a blank, so Text and Dump keep their
  // columns.
  if (out.glyph.empty()) out.glyph.assign(1, ' ');
  out.fg = ColourIndex(c.fg, true);
  out.bg = ColourIndex(c.bg, false);
  out.bold = c.attrs.bold;
  out.reverse = c.attrs.reverse;
  return out;
}

TerminalCell Terminal::Pen() const {
  VTermState* state = vterm_obtain_state(vt_);
  VTermValue v;
  TerminalCell out;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
  out.fg = ColourIndex(v.color, true);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
  out.bg = ColourIndex(v.color, false);
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &v);
  out.bold = v.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &v);
  out.reverse = v.boolean;
  return out;
}

// len counts cells, not bytes, and the text stops at the right edge.
std::string Terminal::Text(int row, int col, int len) const {
  std::string s;
  for (int i = 0; i < len && col + i <= cols_; ++i) s += At(row, col + i).glyph;
  return s;
}

std::string Terminal::Dump() const {
  std::string s;
  for (int r = 1; r <= rows_; ++r) s += Row(r) + "\n";
  return s;
}

int Terminal::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int Terminal::CursorCol() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

void Terminal::Send(const std::string& keys) { WriteBack(keys.data(), keys.size(), &master_); }

void Terminal::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The kernel's size and libvterm's must change together; this call also has the kernel send
  // SIGWINCH to the foreground job.
  ioctl(master_, TIOCSWINSZ, &ws);
  vterm_set_size(vt_, rows, cols);
}

void Terminal::Kill(int sig) {
  if (!exited_ && program_ > 0) kill(program_, sig);
}

// The system call the program sleeps in ("number arg0 ..."), and whether
// its first argument is descriptor fd (0 to 9); number -1 when it is not
// asleep.
long Terminal::SleepingCall(int fd, bool* on_fd) const {
  if (exited_ || program_ <= 0 || ProcState(program_) != 'S') return -1;
  std::string call = ReadProc(program_, "syscall");
  std::size_t space = call.find(' ');
  *on_fd = space != std::string::npos && call.compare(space + 1, 4, "0x" + std::to_string(fd) + " ") == 0;
  return std::strtol(call.c_str(), nullptr, 10);
}

bool Terminal::BlockedOnWrite() const {
  bool fd1 = false;
  long number = SleepingCall(1, &fd1);
  return fd1 && (number == SYS_write || number == SYS_writev);
}

bool Terminal::BlockedOnRead() const {
  // A read of descriptor 0, or a poll for it.
  bool fd0 = false;
  long number = SleepingCall(0, &fd0);
  if (number < 0) return false;
  if (number == SYS_read) return fd0;
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  return number == SYS_ppoll;
}

bool Terminal::SleepingInRead() const {
  bool fd0 = false;
  return SleepingCall(0, &fd0) == SYS_read;
}

// The kernel's count of the program's read calls, or -1 when it cannot be had.
long Terminal::Reads() const {
  std::string io = ReadProc(program_, "io");
  std::size_t at = io.find("syscr:");
  return at == std::string::npos ? -1 : std::strtol(io.c_str() + at + 6, nullptr, 10);
}

bool Terminal::Stopped() const { return !exited_ && program_ > 0 && ProcState(program_) == 'T'; }

bool Terminal::Press(const std::string& keys, const std::function<bool()>& done, int timeout_ms) {
  // Keys go out once the program waits for input. If it has exited instead, they are sent all the
  // same and done decides the result.
  if (!WaitFor([&] { return BlockedOnRead() || Exited(); }, timeout_ms)) return false;
  Send(keys);
  return WaitFor(done, timeout_ms);
}

bool Terminal::WaitEnded(int timeout_ms) {
  long until = NowMs() + timeout_ms;
  for (Reap(false); !exited_; Reap(false)) {
    if (NowMs() >= until) return false;
    usleep(1000);
  }
  return true;
}

int Terminal::WaitExit(int timeout_ms) {
  long until = NowMs() + timeout_ms;
  for (;;) {
    Reap(false);
    if (exited_) break;
    if (NowMs() >= until) return -1;
    Pump(20);
  }
  // Output written just before the end may still be unread, so it is collected before the test
  // looks at the screen.
  Pump(50);
  return exit_code_;
}

bool Terminal::ModesRestored() const {
  termios now{};
  if (tcgetattr(master_, &now) != 0) return false;
  // Compared field by field: the four flag words and the control characters decide, the line
  // speeds do not.
  return now.c_iflag == start_modes_.c_iflag && now.c_oflag == start_modes_.c_oflag &&
         now.c_lflag == start_modes_.c_lflag && now.c_cflag == start_modes_.c_cflag &&
         std::memcmp(now.c_cc, start_modes_.c_cc, sizeof now.c_cc) == 0;
}
