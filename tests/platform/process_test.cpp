#include "process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int caught = 0;   // the signal the child is sent first
int entered[2];   // the step tells each time it starts
int gate[2];      // and waits here until the test lets it go on

// Tells whether the signal is still handled while the step runs ('s'), or
// its default is back already ('d'): then a second copy arriving now, before
// the kernel has blocked it, would end the process halfway through.
void SlowStep() {
  struct sigaction now {};
  sigaction(caught, nullptr, &now);
  char c = now.sa_handler == SIG_DFL ? 'd' : 's';
  if (::write(entered[1], &c, 1) == 1 && ::read(gate[0], &c, 1) == 1) return;
}

// A child is caught by a fatal signal and held in its clean-up step while
// more signals come, of its kind and others (SIGHUP and SIGINT, which the
// kernel would deliver first). The signal stays handled meanwhile, the step
// runs once, and the child dies of the signal that caught it.
TEST(Process, SignalsDuringTheStepsWaitBehindThem) {
  for (int sig : {SIGTERM, SIGQUIT, SIGUSR1}) {
    SCOPED_TRACE("signal " + std::to_string(sig));
    if (process::IgnoredAtStart(sig)) continue;  // the child would not die of it
    caught = sig;
    ASSERT_EQ(::pipe(entered), 0);
    ASSERT_EQ(::pipe(gate), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(entered[0]);
      ::close(gate[1]);
      process::AtSignal(SlowStep);
      char c = 'r';
      if (::write(entered[1], &c, 1) == 1) ::pause();
      ::_exit(0);
    }
    ::close(entered[1]);
    ::close(gate[0]);
    char c = 0;
    ASSERT_EQ(::read(entered[0], &c, 1), 1);
    EXPECT_EQ(c, 'r') << "ready";
    ::kill(pid, sig);
    ASSERT_EQ(::read(entered[0], &c, 1), 1);
    EXPECT_EQ(c, 's') << "in the step, the signal still handled";
    for (int more : {sig, SIGHUP, SIGINT, sig}) ::kill(pid, more);
    ASSERT_EQ(::write(gate[1], "gg", 2), 2);  // enough for a second run not to hang
    int st = 0;
    ::waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == sig) << "ended by " << (WIFSIGNALED(st) ? WTERMSIG(st) : -1);
    EXPECT_EQ(::read(entered[0], &c, 1), 0) << "the step ran again";
    ::close(entered[0]);
    ::close(gate[1]);
  }
}

// A host that goes on after the program's end (the fuzz targets) takes
// the exit: Exit hands it the status, and nothing the modules register
// runs at the process's own end, nor is any signal handled.
TEST(Process, AHostTakesTheExit) {
  EXPECT_EXIT(
      {
        process::HandExitTo([](int status) { throw status; });
        process::AtExit(process::Stage::kFiles, [] { (void)!::write(2, "a step\n", 7); });
        process::SayAtExit("the last line");
        process::AtSignal([] {});
        int got = -1;
        try {
          process::Exit(3);
        } catch (int status) {
          got = status;
        }
        struct sigaction now {};
        sigaction(SIGTERM, nullptr, &now);
        bool handled = now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
        std::exit(got == 3 && !handled ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "^$");
}

// The line on standard error, with and without the file it concerns, and
// cut to its room (the length is what the room holds).
TEST(Process, ErrorLineNamesTheFileOrNot) {
  struct Case {
    const char* name;
    std::size_t room;
    std::string line;
  } cases[] = {
      {"in.txt", 64, "prog: in.txt: cannot be read"},
      {nullptr, 64, "prog: cannot be read"},
      {"in.txt", 11, "prog: in.t"},
      {"in.txt", 1, ""},
  };
  for (const Case& c : cases) {
    char line[64];
    std::size_t n = process::ErrorLine(line, c.room, "prog", c.name, "cannot be read");
    EXPECT_EQ(std::string(line, n), c.line);
    EXPECT_EQ(line[n], '\0');
  }
}

}  // namespace
