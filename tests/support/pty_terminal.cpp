#include "pty_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <vterm.h>
}

#include "run_program.h"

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
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return -2;  // an RGB colour: never sent by the programs
}

void WriteBack(const char* s, size_t len, void* user) {
  int fd = *static_cast<int*>(user);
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
  return 1;
}

Terminal::Terminal(const std::string& program, const TerminalOptions& options)
    : rows_(options.rows), cols_(options.cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  std::string path = ProgramPath(program);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    setenv("TERM", options.term.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    ExecProgram(path, options.args, options.dir);
  }
  tcgetattr(master_, &start_modes_);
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
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

void Terminal::Reap(bool block) {
  if (exited_ || pid_ <= 0) return;
  int st = 0;
  pid_t r = waitpid(pid_, &st, block ? 0 : WNOHANG);
  if (r == pid_) {
    exited_ = true;
    exit_code_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
}

void Terminal::Pump(int ms) {
  long until = NowMs() + ms;
  char buf[65536];
  for (;;) {
    long left = until - NowMs();
    pollfd p{master_, POLLIN, 0};
    int r = poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
    if (r > 0) {
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        vterm_input_write(vt_, buf, static_cast<size_t>(n));
        bytes_read_ += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EAGAIN) continue;
      // EIO: the program closed its side; nothing more will come.
      Reap(false);
      if (left > 0) usleep(1000);
    }
    if (NowMs() >= until) break;
  }
  vterm_screen_flush_damage(vts_);
}

bool Terminal::WaitFor(const std::function<bool()>& pred, int timeout_ms) {
  long until = NowMs() + timeout_ms;
  while (!pred()) {
    if (NowMs() >= until) return false;
    Pump(20);
  }
  return true;
}

TerminalCell Terminal::At(int row, int col) const {
  TerminalCell out;
  VTermScreenCell c;
  VTermPos pos{row - 1, col - 1};
  if (!vterm_screen_get_cell(vts_, pos, &c)) return out;
  out.glyph.clear();
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) AppendUtf8(out.glyph, c.chars[i]);
  if (out.glyph.empty()) out.glyph.assign(1, ' ');
  out.fg = ColourIndex(c.fg, true);
  out.bg = ColourIndex(c.bg, false);
  out.bold = c.attrs.bold;
  return out;
}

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
  ioctl(master_, TIOCSWINSZ, &ws);
  vterm_set_size(vt_, rows, cols);
}

void Terminal::Kill(int sig) {
  if (!exited_) kill(pid_, sig);
}

int Terminal::WaitExit(int timeout_ms) {
  long until = NowMs() + timeout_ms;
  for (;;) {
    Reap(false);
    if (exited_) break;
    if (NowMs() >= until) return -1;
    Pump(20);
  }
  Pump(50);
  return exit_code_;
}

bool Terminal::ModesRestored() const {
  termios now{};
  if (tcgetattr(master_, &now) != 0) return false;
  return now.c_iflag == start_modes_.c_iflag && now.c_oflag == start_modes_.c_oflag &&
         now.c_lflag == start_modes_.c_lflag && now.c_cflag == start_modes_.c_cflag &&
         std::memcmp(now.c_cc, start_modes_.c_cc, sizeof now.c_cc) == 0;
}
