// The replacing of a file written (platform/replace.h), seen through the
// text files that use it.
#include "files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "file_lock.h"
#include "process.h"
#include "temp_dir.h"
#include "textfile.h"

namespace {

class Replace : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path(const char* name) { return dir.Path(name); }
};

// The names in a directory, to see that no temporary file is left.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

int Mode(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Writes "new\n" to name; the result of fclose, and the errno of a failed
// open or close.
struct Written {
  bool opened;
  int closed;  // fclose's result
  int err;     // errno of a failed open or close
};
Written WriteNew(const std::string& name) {
  dos::FILE* f = dos::fopen(name.c_str(), "wt");
  if (f == nullptr) return {false, EOF, errno};
  dos::fputs("new\n", f);
  int closed = dos::fclose(f);
  return {true, closed, closed == 0 ? 0 : errno};
}

TEST_F(Replace, AWriteReplacesTheFileWholeWithItsMode) {
  struct Case {
    const char* what;
    int old_mode;  // -1: no file there
    int umask, mode;
  } cases[] = {
      {"a new file: 0666 less the umask", -1, 027, 0640},
      {"a new file, no umask", -1, 0, 0666},
      {"an older file's mode is kept", 0600, 022, 0600},
      {"even one the umask would mask", 0664, 077, 0664},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    std::string name = d.Path("out.txt");
    if (c.old_mode >= 0) {
      d.Write("out.txt", std::string(20000, 'o'));
      ::chmod(name.c_str(), static_cast<mode_t>(c.old_mode));
    }
    mode_t saved = ::umask(static_cast<mode_t>(c.umask));
    Written w = WriteNew(name);
    ::umask(saved);
    EXPECT_TRUE(w.opened);
    EXPECT_EQ(w.closed, 0);
    EXPECT_EQ(d.Read("out.txt"), "new\r\n");
    EXPECT_EQ(Mode(name), c.mode) << std::oct << Mode(name);
    EXPECT_EQ(Names(d.path()), std::set<std::string>{"out.txt"});
  }
}

TEST_F(Replace, TheNameStaysAsItWasUntilTheClose) {
  dir.Write("out.txt", "old\r\n");
  dos::FILE* f = dos::fopen(path("out.txt").c_str(), "wt");
  ASSERT_NE(f, nullptr);
  dos::fputs(std::string(50000, 'x').c_str(), f);
  EXPECT_EQ(dir.Read("out.txt"), "old\r\n") << "half a result is never seen";
  std::set<std::string> names = Names(dir.path());
  ASSERT_EQ(names.size(), 2u) << "the temporary file beside it";
  names.erase("out.txt");
  const std::string temp = *names.begin();
  EXPECT_TRUE(temp.size() == 15 && temp.starts_with(".out.txt.")) << temp << ": the name and a random part";
  EXPECT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(dir.Read("out.txt"), std::string(50000, 'x'));
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"out.txt"});
}

// Names made in advance by anyone who may write the directory, as they
// would be for a coming run (its pid known, as in a PID namespace), or
// made at random: none of them stops a run or is touched by it.
TEST_F(Replace, NamesMadeInAdvanceStopNoWrite) {
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    char c;
    if (::read(go[0], &c, 1) != 1) ::_exit(3);
    Written w = WriteNew(path("out.txt"));
    ::_exit(w.opened && w.closed == 0 ? 0 : 1);
  }
  std::set<std::string> made{"out.txt"};
  for (int n = 0; n < 1000; ++n) made.insert(".out.txt." + std::to_string(pid) + "." + std::to_string(n));
  for (const char* random : {"AAAAAA", "000000", "zzzzzz", "XXXXXX"}) made.insert(std::string(".out.txt.") + random);
  for (const std::string& name : made) dir.Write(name, "not to be touched");
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  int st = 0;
  ::waitpid(pid, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  EXPECT_EQ(dir.Read("out.txt"), "new\r\n");
  EXPECT_EQ(Names(dir.path()), made);
  for (const std::string& name : made) {
    if (name == "out.txt") continue;
    EXPECT_EQ(dir.Read(name), "not to be touched") << name;
  }
  ::close(go[0]);
  ::close(go[1]);
}

TEST_F(Replace, TwoWritersOfOneNameEachLeaveAWholeFile) {
  dos::FILE* a = dos::fopen(path("out.txt").c_str(), "wt");
  dos::FILE* b = dos::fopen(path("out.txt").c_str(), "wt");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  dos::fputs(std::string(30000, 'a').c_str(), a);
  dos::fputs("b", b);
  EXPECT_EQ(dos::fclose(b), 0);
  EXPECT_EQ(dir.Read("out.txt"), "b");
  EXPECT_EQ(dos::fclose(a), 0);
  EXPECT_EQ(dir.Read("out.txt"), std::string(30000, 'a')) << "the later close wins";
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"out.txt"});
}

// What an open of path for reading by user and group 65534 gives: 0, or
// its errno.
int OpenAsNobody(const std::string& path) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
    int fd = ::open(path.c_str(), O_RDONLY);
    ::_exit(fd >= 0 ? 0 : errno);
  }
  int st = 0;
  ::waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The older file is 0644, so is the result, and the umask gives 0644 too;
// the temporary file is 0600 all the same from its open to the end of the
// writes, on every path, and (as root) another user may not open it.
TEST_F(Replace, NobodyElseMayReadATemporaryFile) {
  enum Kind { kRenamed, kLinked, kNew };
  const struct {
    const char* what;
    Kind kind;
  } cases[] = {{"an older file, renamed over", kRenamed},
               {"an older file with a second link, written in place", kLinked},
               {"a new name", kNew}};
  mode_t saved = ::umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    ::chmod(d.path().c_str(), 0755);
    const std::string name = d.Path("out.txt");
    if (c.kind != kNew) {
      d.Write("out.txt", "old\r\n");
      ::chmod(name.c_str(), 0644);
    }
    if (c.kind == kLinked) {
      ASSERT_EQ(::link(name.c_str(), d.Path("link.txt").c_str()), 0);
    }
    dos::FILE* f = dos::fopen(name.c_str(), "wt");
    ASSERT_NE(f, nullptr);
    std::string temp;
    for (const std::string& n : Names(d.path()))
      if (n.starts_with(".out.txt.")) temp = d.Path(n);
    ASSERT_FALSE(temp.empty());
    const std::string block(50000, 'x');
    for (const char* step : {"opened", "written"}) {
      SCOPED_TRACE(step);
      EXPECT_EQ(Mode(temp), 0600) << std::oct << Mode(temp);
      struct stat st {};
      EXPECT_EQ(::lstat(temp.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, ::geteuid()) << "the run's own";
      if (::geteuid() == 0) {
        EXPECT_EQ(OpenAsNobody(temp), EACCES);
      }
      dos::fputs(block.c_str(), f);
    }
    EXPECT_EQ(dos::fclose(f), 0);
    EXPECT_EQ(d.Read("out.txt"), block + block);
    EXPECT_EQ(Mode(name), 0644);
  }
  ::umask(saved);
}

// The older out.txt the lock tests replace, with a second link
// (link.txt) where the result is to be written in place.
void OlderFile(const TempDir& d, bool linked) {
  d.Write("out.txt", "old\r\n");
  if (linked) {
    ASSERT_EQ(::link(d.Path("out.txt").c_str(), d.Path("link.txt").c_str()), 0);
  }
}

// Another writer holds the lock of the file being replaced: the close
// waits for it, asleep in the lock call, and then puts the result in
// place, by the rename as by the writing in place.
TEST_F(Replace, AReplacementWaitsForTheLockOfItsFile) {
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a second link: written in place" : "renamed over");
    TempDir d;
    ASSERT_NO_FATAL_FAILURE(OlderFile(d, linked));
    HeldLock lock(d.Path("out.txt"));
    ASSERT_TRUE(lock.held());
    pid_t pid = ::fork();
    if (pid == 0) {
      lock.Release();  // the child's share of the lock: the test's own stays
      Written w = WriteNew(d.Path("out.txt"));
      ::_exit(w.opened && w.closed == 0 ? 0 : 1);
    }
    EXPECT_TRUE(PollFor([&lock] { return lock.Waited(); }, 60)) << "the close waits for the lock";
    EXPECT_EQ(d.Read("out.txt"), "old\r\n");
    lock.Release();
    int st = 0;
    ::waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_EQ(d.Read("out.txt"), "new\r\n");
    if (linked) {
      EXPECT_EQ(d.Read("link.txt"), "new\r\n");
    }
    std::set<std::string> names{"out.txt"};
    if (linked) names.insert("link.txt");
    EXPECT_EQ(Names(d.path()), names);
  }
}

// A lock held for longer than the close waits (5 seconds): the close
// fails, the older file stays, no temporary file is left, and the wait
// took next to no processor time.
TEST_F(Replace, ALockHeldTooLongFailsTheClose) {
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a second link: written in place" : "renamed over");
    TempDir d;
    ASSERT_NO_FATAL_FAILURE(OlderFile(d, linked));
    HeldLock lock(d.Path("out.txt"));
    ASSERT_TRUE(lock.held());
    dos::FILE* f = dos::fopen(d.Path("out.txt").c_str(), "wt");
    ASSERT_NE(f, nullptr);
    dos::fputs("new\n", f);
    rusage before {}, after {};
    ::getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(dos::fclose(f), EOF);
    EXPECT_EQ(errno, dos::kLockedTooLong);
    ::getrusage(RUSAGE_SELF, &after);
    auto seconds = [](const rusage& r) {
      return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
             static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    EXPECT_LT(seconds(after) - seconds(before), 2.5) << "a wait, not a spin";
    EXPECT_STREQ(dos::strerror(dos::kLockedTooLong), "locked by another process (waited 5 seconds)");
    EXPECT_EQ(d.Read("out.txt"), "old\r\n");
    std::set<std::string> names{"out.txt"};
    if (linked) names.insert("link.txt");
    EXPECT_EQ(Names(d.path()), names);
  }
}

TEST_F(Replace, ALinkLeadsTheWriteToTheFileItNames) {
  std::filesystem::create_directories(path("sub/deeper"));
  dir.Write("sub/deeper/real.txt", "old\r\n");
  ::chmod(path("sub/deeper/real.txt").c_str(), 0604);
  // out.txt -> sub/hop (relative to out.txt) -> deeper/real.txt (relative to sub/)
  ASSERT_EQ(::symlink("deeper/real.txt", path("sub/hop").c_str()), 0);
  ASSERT_EQ(::symlink("sub/hop", path("out.txt").c_str()), 0);
  Written w = WriteNew(path("out.txt"));
  EXPECT_EQ(w.closed, 0);
  EXPECT_EQ(dir.Read("sub/deeper/real.txt"), "new\r\n");
  EXPECT_EQ(Mode(path("sub/deeper/real.txt")), 0604);
  EXPECT_TRUE(std::filesystem::is_symlink(path("out.txt")));
  EXPECT_TRUE(std::filesystem::is_symlink(path("sub/hop")));
  EXPECT_EQ(Names(path("sub/deeper")), std::set<std::string>{"real.txt"});

  ASSERT_EQ(::symlink("made.txt", path("dangling").c_str()), 0);
  EXPECT_EQ(WriteNew(path("dangling")).closed, 0);
  EXPECT_EQ(dir.Read("made.txt"), "new\r\n") << "a link to nothing makes its file";
}

// In a shared directory (sticky and writable by all, as /tmp) a link is
// followed only where it is the caller's or the directory's owner's, as
// the kernel's protected_symlinks has it, whether the name itself is the
// link or a link of the caller's leads to it; anywhere else every link is.
TEST_F(Replace, ALinkOfAnotherUserInASharedDirectoryIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root";
  const struct {
    const char* what;
    mode_t dir_mode;
    uid_t dir_owner, link_owner;
    bool through_own_link;  // the name written is the caller's link, elsewhere, to the one in the directory
    bool followed;
  } cases[] = {
      {"a shared directory, another user's link", 01777, 0, 65534, false, false},
      {"the caller's link to another user's link in a shared directory", 01777, 0, 65534, true, false},
      {"a shared directory, the caller's own link", 01777, 0, 0, false, true},
      {"a shared directory, a link of the directory's owner", 01777, 65534, 65534, false, true},
      {"sticky, not writable by all", 01775, 0, 65534, false, true},
      {"writable by all, not sticky", 0777, 0, 65534, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir shared, kept;
    ::chmod(shared.path().c_str(), c.dir_mode);
    ASSERT_EQ(::chown(shared.path().c_str(), c.dir_owner, 0), 0);
    kept.Write("secret.txt", "root's\n");
    ::chmod(kept.Path("secret.txt").c_str(), 0600);
    const std::string link = shared.Path("out.txt");
    ASSERT_EQ(::symlink(kept.Path("secret.txt").c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), c.link_owner, c.link_owner), 0);
    if (c.through_own_link) {
      ASSERT_EQ(::symlink(link.c_str(), path("mine.txt").c_str()), 0);
    }
    Written w = WriteNew(c.through_own_link ? path("mine.txt") : link);
    if (c.followed) {
      EXPECT_EQ(w.closed, 0);
      EXPECT_EQ(kept.Read("secret.txt"), "new\r\n");
    } else {
      EXPECT_FALSE(w.opened);
      EXPECT_EQ(w.err, files::kForeignLink);
      EXPECT_EQ(kept.Read("secret.txt"), "root's\n");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Names(shared.path()), std::set<std::string>{"out.txt"});
    EXPECT_EQ(Names(kept.path()), std::set<std::string>{"secret.txt"});
    ::unlink(path("mine.txt").c_str());
  }
  EXPECT_STREQ(dos::strerror(files::kForeignLink), "a link of another user in a shared directory");
}

// Another user swaps the name being written in a shared directory, as
// fast as it can, between a file of its own and its link to a file of
// root's (renameat2's RENAME_EXCHANGE), making the link again wherever a
// result took its place. However the steps of each run fall between the
// swaps, root's file is never written, given away or moved, and no
// temporary file is left: a run either writes the other user's file or
// fails.
TEST_F(Replace, ANameSwappedForALinkNeverLeadsTheWriteAstray) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user to swap the name needs root";
  TempDir shared, kept;
  ::chmod(shared.path().c_str(), 01777);
  const std::string secret = kept.Path("secret.txt");
  kept.Write("secret.txt", "root's\n");
  ::chmod(secret.c_str(), 0600);
  struct stat before {};
  ASSERT_EQ(::stat(secret.c_str(), &before), 0);
  int ready[2], stop[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(stop[1]);  // the test's close of its end stops the swapping
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(127);
    int dir = ::open(shared.path().c_str(), O_PATH | O_DIRECTORY);
    int own = ::openat(dir, "out.txt", O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (own < 0 || ::fchmod(own, 0666) != 0 || ::symlinkat(secret.c_str(), dir, "swap") != 0) ::_exit(126);
    ::close(own);
    if (::write(ready[1], "r", 1) != 1) ::_exit(125);
    pollfd done{stop[0], POLLIN, 0};
    for (long n = 1;; ++n) {
      ::renameat2(dir, "out.txt", dir, "swap", RENAME_EXCHANGE);
      if (n % 64 != 0) continue;
      if (::poll(&done, 1, 0) != 0) break;
      struct stat a {}, b {};
      if (::fstatat(dir, "out.txt", &a, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(a.st_mode) &&
          ::fstatat(dir, "swap", &b, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(b.st_mode)) {
        ::unlinkat(dir, "swap", 0);
        if (::symlinkat(secret.c_str(), dir, "swap") != 0) ::_exit(124);
      }
    }
    ::_exit(0);
  }
  ::close(stop[0]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the other user is swapping";
  int written = 0, failed = 0;
  for (int round = 0; round < 3000; ++round) {
    Written w = WriteNew(shared.Path("out.txt"));
    if (w.opened && w.closed == 0) {
      ++written;
      continue;
    }
    ++failed;
    EXPECT_TRUE(w.err == files::kForeignLink || w.err == files::kNameChanged) << round << ": " << dos::strerror(w.err);
  }
  ::close(stop[1]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "the swapper's status " << st;
  struct stat after {};
  ASSERT_EQ(::stat(secret.c_str(), &after), 0);
  EXPECT_EQ(kept.Read("secret.txt"), "root's\n") << written << " written, " << failed << " failed";
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_gid, 0u);
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_EQ(Names(kept.path()), std::set<std::string>{"secret.txt"});
  EXPECT_EQ(Names(shared.path()), (std::set<std::string>{"out.txt", "swap"}));
  EXPECT_GT(written, 0) << "the other user's file was written in some rounds";
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(Replace, WhatIsNoRegularFileIsWrittenInPlaceOrRefused) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  ::alarm(10);  // an open that waits for a reader ends the test, not hangs it
  Written w = WriteNew(path("fifo"));
  ::alarm(0);
  EXPECT_FALSE(w.opened) << "no reader: refused at once, never a wait";
  EXPECT_EQ(w.err, ENXIO);

  int reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  w = WriteNew(path("fifo"));
  EXPECT_EQ(w.closed, 0);
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 5);
  EXPECT_STREQ(got, "new\r\n") << "a reader gets the bytes";
  ::close(reader);

  EXPECT_EQ(WriteNew("/dev/null").closed, 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  w = WriteNew(dir.path());
  EXPECT_FALSE(w.opened);
  EXPECT_EQ(w.err, EISDIR);
  EXPECT_EQ(WriteNew("").err, ENOENT);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"fifo"});
}

// A child with its file half written is killed, waiting or busy, by a
// signal sent three times back to back: to the child, to its process
// group, to the child again, as supervisors send them. The older file
// stays and the temporary file goes with the child.
TEST_F(Replace, AFatalSignalRemovesTheTemporaryFile) {
  for (bool busy : {false, true})
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGALRM, SIGUSR1}) {
      SCOPED_TRACE(std::string(busy ? "busy, " : "waiting, ") + "signal " + std::to_string(sig));
      if (process::IgnoredAtStart(sig)) continue;  // the child would not die of it
      TempDir d;
      d.Write("out.txt", "old\r\n");
      int ready[2];
      ASSERT_EQ(::pipe(ready), 0);
      pid_t pid = ::fork();
      if (pid == 0) {
        ::setpgid(0, 0);
        const std::string block(50000, 'x');
        dos::FILE* f = dos::fopen(d.Path("out.txt").c_str(), "wt");
        if (f != nullptr) dos::fputs(block.c_str(), f);
        char c = f != nullptr ? 'y' : 'n';
        if (::write(ready[1], &c, 1) == 1) {
          while (busy && dos::fputs(block.c_str(), f) == 0) {
          }
          ::pause();
        }
        ::_exit(0);
      }
      ::close(ready[1]);
      char c = 0;
      ASSERT_EQ(::read(ready[0], &c, 1), 1);
      ::close(ready[0]);
      EXPECT_EQ(c, 'y');
      EXPECT_EQ(Names(d.path()).size(), 2u) << "the temporary file is there";
      ::kill(pid, sig);
      ::kill(-pid, sig);
      ::kill(pid, sig);
      int st = 0;
      ::waitpid(pid, &st, 0);
      EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == sig) << "the child dies of the signal";
      EXPECT_EQ(d.Read("out.txt"), "old\r\n");
      EXPECT_EQ(Names(d.path()), std::set<std::string>{"out.txt"});
    }
}

TEST_F(Replace, AFailedReplacementLeavesTheOlderFile) {
  dir.Write("ro.txt", "old\r\n");
  ::chmod(path("ro.txt").c_str(), 0444);
  if (::geteuid() != 0) {  // root may write any file
    EXPECT_EQ(WriteNew(path("ro.txt")).err, EACCES) << "a file the user may not write";
    EXPECT_EQ(dir.Read("ro.txt"), "old\r\n");
  }
  // A write that fails: the data went nowhere, the older file stays.
  dir.Write("out.txt", "old\r\n");
  dos::FILE* f = dos::fopen(path("out.txt").c_str(), "wt");
  ASSERT_NE(f, nullptr);
  char c[2];
  dos::fgets(c, sizeof c, f);  // a read of a file being written sets the error indicator
  dos::fputs("new\n", f);
  EXPECT_EQ(dos::fclose(f), EOF);
  EXPECT_EQ(dir.Read("out.txt"), "old\r\n");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"out.txt", "ro.txt"}));
}

}  // namespace
