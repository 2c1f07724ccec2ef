// A built program on a pseudo-terminal, its output read back through
// libvterm: what a user of a real terminal would see, cell by cell.
//
//   Terminal t("textfix2", {.args = {"in.txt"}, .dir = dir.path()});
//   ASSERT_TRUE(t.WaitFor([&] { return t.Text(25, 7, 6) == "String"; }));
//   EXPECT_EQ(t.At(3, 3).bg, AnsiOf(BLUE_PC));
//   ASSERT_TRUE(t.Press("x", [&] { return t.Exited(); }));
//
// The program runs as a shell's foreground job (or, when asked, its
// background job): in its own process group under a small parent that
// stays in the session, so that Ctrl-Z stops it as it would at a shell (an
// orphaned group would not stop).
#pragma once

#include <functional>
#include <string>
#include <termios.h>
#include <vector>

struct TerminalOptions {
  std::vector<std::string> args;
  std::string dir;                      // working directory ("" = the test's)
  int rows = 25, cols = 80;
  std::string term = "xterm-256color";  // TERM for the program
  bool altscreen = true;                // does the emulator honour smcup/rmcup
  std::vector<std::string> env;         // "NAME=value" set for the program (LANG=C.UTF-8 else)
  std::vector<int> ignored;             // signals the program inherits as ignored (SIG_IGN)
  bool stdout_pipe = false;             // standard output into a pipe (read back: Piped())
  // With stdout_pipe: the pipe is not read until ReleasePipe(), so that a
  // run that writes more than the pipe holds waits in a write it cannot
  // pass by itself (BlockedOnWrite), as under a reader that has stopped.
  bool hold_pipe = false;
  std::string stdout_file;              // standard output into this file ("" = the terminal)
  // A background job (command &): a read of the terminal or a change of
  // its modes stops it (SIGTTIN, SIGTTOU) instead of going through.
  bool background = false;
};

struct TerminalCell {
  std::string glyph;  // UTF-8; " " for an empty cell
  int fg = -1;        // ANSI palette index 0..15, -1 the terminal's default
  int bg = -1;
  bool bold = false;
  bool reverse = false;
};

// ANSI palette index of a PC colour number (PC blue is 1, ANSI blue is 4).
int AnsiOf(int pc_colour);

class Terminal {
 public:
  Terminal(const std::string& program, const TerminalOptions& options);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Reads what the program wrote, for up to ms milliseconds: at least all
  // it had written when the call began, however late the terminal passes
  // it on.
  void Pump(int ms);
  // Pumps until pred holds or timeout_ms has passed; returns pred(). When
  // pred holds while the program waits for input, all it wrote before the
  // wait is read as well.
  bool WaitFor(const std::function<bool()>& pred, int timeout_ms = 10000);
  // As WaitFor, but the output goes into the screen a byte at a time and
  // stops at the first byte after which pred holds: the screen is then as
  // the output drew it up to that byte, however it was split into writes.
  // What is left goes in at the next pump.
  bool WaitForExactly(const std::function<bool()>& pred, int timeout_ms = 10000);

  // Rows and columns count from 1, as on the PC screen.
  TerminalCell At(int row, int col) const;
  std::string Text(int row, int col, int len) const;
  std::string Row(int row) const { return Text(row, 1, cols_); }
  // The whole screen, rows joined by "\n", for failure messages.
  std::string Dump() const;
  int CursorRow() const;
  int CursorCol() const;
  // The colours and attributes the next text written would get: what the
  // program left set.
  TerminalCell Pen() const;
  bool AltScreen() const { return altscreen_on_; }
  bool CursorVisible() const { return cursor_visible_; }
  // Bytes the program has written so far: wait for it to grow to know that
  // the program answered something (a resize, a key).
  std::size_t BytesRead() const { return bytes_read_; }

  // Every byte the program wrote to the terminal.
  const std::string& Output() const { return output_; }
  // What it wrote into the standard-output pipe (stdout_pipe).
  const std::string& Piped() const { return piped_; }

  // True while the program sleeps in a read of its standard input (or a
  // poll for it): it has passed any discard and takes the next key.
  bool BlockedOnRead() const;
  // True while the program sleeps in a read of any descriptor: a Windows
  // program under wine waits so for its server's answer, a key included.
  bool SleepingInRead() const;
  // True while the program sleeps in a write of its standard output: with
  // hold_pipe, it has filled the pipe.
  bool BlockedOnWrite() const;
  // Reads the standard-output pipe from now on (hold_pipe).
  void ReleasePipe() { pipe_held_ = false; }
  // How many reads the program has finished (of any file): grows once a
  // read that waited has taken what was sent.
  long Reads() const;
  // True while the program is stopped (Ctrl-Z).
  bool Stopped() const;
  // Waits until the program reads, sends the keys, then waits for done.
  bool Press(const std::string& keys, const std::function<bool()>& done, int timeout_ms = 10000);

  void Send(const std::string& keys);
  void Resize(int rows, int cols);
  void Kill(int sig);

  // Waits for the program to end: its exit status, or 128 + the signal.
  // -1 when it is still running after timeout_ms.
  int WaitExit(int timeout_ms = 10000);
  // Waits for the program to end without reading what it wrote: all of it
  // then waits in the terminal for the next pump. False when it is still
  // running after timeout_ms (or waits for its output to be read).
  bool WaitEnded(int timeout_ms = 10000);
  bool Exited() const { return exited_; }
  // The terminal's modes now equal those before the program started.
  bool ModesRestored() const;

 private:
  int master_ = -1;
  int pid_ = -1;      // the parent standing for the shell
  int program_ = -1;  // the program
  int pipe_ = -1;     // standard output, when it goes into a pipe
  bool pipe_held_ = false;
  int rows_, cols_;
  bool exited_ = false;
  int exit_code_ = -1;
  bool altscreen_on_ = false;
  bool cursor_visible_ = true;
  std::size_t bytes_read_ = 0;
  std::string output_, piped_;
  std::string held_;  // read from the program, not yet in the screen
  termios start_modes_{};
  struct VTerm* vt_ = nullptr;
  struct VTermScreen* vts_ = nullptr;
  void Reap(bool block);
  // Reads what the program wrote for up to ms milliseconds, into the
  // screen or (hold) into held_.
  void Read(int ms, bool hold);
  static int OnTermProp(int prop, void* val, void* user);
  long SleepingCall(int fd, bool* on_fd) const;
};
