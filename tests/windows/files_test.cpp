// The result files on Windows (platform/windows/files.cpp), run under
// wine: replaced whole or not at all, the older file kept where the
// system refuses, written in place where it has more than one name, the
// lock, the causes in the system's words. What wine cannot show: whether
// ReplaceFileW keeps an access list, alternate streams and attributes
// (wine keeps none of them apart from its Unix mode), and the access list
// the temporary file is made with, which only real Windows enforces.
#include "files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), n);
  w.resize(static_cast<std::size_t>(n - 1));
  return w;
}

// A directory of the test's own, the working directory while it runs.
class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    GetCurrentDirectoryW(MAX_PATH, before_);
    for (unsigned i = GetTickCount();; ++i) {
      dir_ = std::wstring(base) + L"files-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(i);
      if (CreateDirectoryW(dir_.c_str(), nullptr)) break;
    }
    SetCurrentDirectoryW(dir_.c_str());
  }
  void TearDown() override {
    for (const std::wstring& name : Names()) {
      SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(name.c_str());
    }
    SetCurrentDirectoryW(before_);
    RemoveDirectoryW(dir_.c_str());
  }

  // The names in the directory, "." and ".." aside.
  static std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(L"*", &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
  }

  static void Put(const std::string& name, const std::string& bytes) {
    HANDLE h = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(h);
  }

  static std::string Get(const std::string& name) {
    files::Handle h = files::OpenForReading(name.c_str());
    if (h == files::kNoHandle) return "(cannot be read)";
    std::string bytes;
    char buf[256];
    for (long n; (n = files::Read(h, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
    files::Close(h);
    return bytes;
  }

  // Writes bytes as a result to name: the writer's commit, or its failure's words.
  static std::string Replace(const std::string& name, const std::string& bytes) {
    int w = files::Begin(name.c_str());
    if (w < 0) return std::string("begin: ") + files::Words(errno);
    if (!files::Write(w, bytes.data(), bytes.size())) {
      files::Abandon(w);
      return "write failed";
    }
    return files::Commit(w) ? "ok" : std::string("commit: ") + files::Words(errno);
  }

  std::wstring dir_;
  wchar_t before_[MAX_PATH];
};

TEST_F(WindowsFiles, AResultReplacesTheOlderFileWholeAndLeavesNoTemporaryFile) {
  Put("result.txt", "older bytes, more of them than the new");
  EXPECT_EQ(Replace("result.txt", "new\r\n"), "ok");
  EXPECT_EQ(Get("result.txt"), "new\r\n");
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"result.txt"});
  // A new name is made.
  EXPECT_EQ(Replace("new.txt", "made"), "ok");
  EXPECT_EQ(Get("new.txt"), "made");
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(WindowsFiles, AnAbandonedResultLeavesTheOlderFileAsItWas) {
  Put("result.txt", "older");
  int w = files::Begin("result.txt");
  ASSERT_GE(w, 0);
  ASSERT_TRUE(files::Write(w, "half", 4));
  EXPECT_EQ(Names().size(), 2u);  // the temporary beside it, while it is written
  files::Abandon(w);
  EXPECT_EQ(Get("result.txt"), "older");
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"result.txt"});
}

// A file another program holds open unshared, and a read-only file: a
// failure at the start, in the system's words, and the older file kept.
TEST_F(WindowsFiles, AFileTheSystemWillNotLetGoIsKeptWithTheSystemsReason) {
  Put("held.txt", "held");
  HANDLE other = CreateFileW(L"held.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  std::string held = Replace("held.txt", "new");
  CloseHandle(other);
  EXPECT_EQ(held.rfind("begin: ", 0), 0u) << held;
  EXPECT_GT(held.size(), std::strlen("begin: ")) << held;
  EXPECT_EQ(Get("held.txt"), "held");

  Put("readonly.txt", "kept");
  SetFileAttributesW(L"readonly.txt", FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Replace("readonly.txt", "new").rfind("begin: ", 0), 0u);
  EXPECT_EQ(Get("readonly.txt"), "kept");
  EXPECT_EQ(Names().size(), 2u);  // no temporary file left
}

TEST_F(WindowsFiles, TheSystemsWordsAreOneLineWithoutAFullStop) {
  EXPECT_EQ(files::OpenForReading("missing.txt"), files::kNoHandle);
  std::string words = files::Words(errno);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << words;
  EXPECT_NE(words.back(), '.') << words;
  EXPECT_STREQ(files::Words(ENOENT), std::strerror(ENOENT));  // the C library's own values stay its
}

TEST_F(WindowsFiles, ADirectoryOrADeviceIsNoFileToReadAndADirectoryNoResult) {
  ASSERT_TRUE(CreateDirectoryW(L"sub", nullptr));
  EXPECT_EQ(files::OpenForReading("sub"), files::kNoHandle);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(files::Begin("sub"), -1);
  EXPECT_EQ(errno, EISDIR);
  RemoveDirectoryW(L"sub");
  EXPECT_EQ(files::OpenForReading("NUL"), files::kNoHandle);
  EXPECT_EQ(errno, files::kNotRegularFile);
  // NUL takes a result as it is, in place.
  EXPECT_EQ(Replace("NUL", "gone"), "ok");
  EXPECT_TRUE(Names().empty());
}

// A name outside the ANSI code page is opened by its UTF-16 form.
TEST_F(WindowsFiles, ANameInAnyScriptIsOpenedWhole) {
  const std::string name = "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb-\xce\xb1.txt";  // "файл-α.txt"
  EXPECT_EQ(Replace(name, "one"), "ok");
  EXPECT_EQ(Replace(name, "two"), "ok");
  EXPECT_EQ(Get(name), "two");
  EXPECT_EQ(Names(), std::vector<std::wstring>{Wide(name)});
  EXPECT_TRUE(files::Exists(name.c_str(), true));
  EXPECT_FALSE(files::Exists("missing.txt", false));
  EXPECT_EQ(errno, ENOENT);
}

// A file with a second name is written in place, so that both names keep
// showing one file, under a lock that a second writer waits for.
TEST_F(WindowsFiles, AFileWithTwoNamesIsWrittenInPlaceUnderItsLock) {
  Put("result.txt", "older bytes");
  ASSERT_TRUE(CreateHardLinkW(L"other.txt", L"result.txt", nullptr));
  EXPECT_EQ(Replace("result.txt", "new"), "ok");
  EXPECT_EQ(Get("result.txt"), "new");
  EXPECT_EQ(Get("other.txt"), "new");
  EXPECT_EQ(Names().size(), 2u);

  HANDLE other = CreateFileW(L"other.txt", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  OVERLAPPED whole{};
  ASSERT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole));
  int w = files::Begin("result.txt");
  ASSERT_GE(w, 0);
  ASSERT_TRUE(files::Write(w, "later", 5));
  EXPECT_FALSE(files::Commit(w));
  EXPECT_EQ(errno, files::kLockedTooLong);
  UnlockFileEx(other, 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(other);
  EXPECT_EQ(Get("result.txt"), "new");
  EXPECT_EQ(Names().size(), 2u);
}

// The child (ctrl_child.cpp) started with argument, its result begun and
// part of it written: ended by end(), then its status.
DWORD ChildStatus(const wchar_t* argument, bool (*end)()) {
  SECURITY_ATTRIBUTES inherit{static_cast<DWORD>(sizeof(SECURITY_ATTRIBUTES)), nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return 0;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = write_end;
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring command = std::wstring(L"\"" CTRL_CHILD L"\" ") + argument;
  PROCESS_INFORMATION child{};
  bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child);
  CloseHandle(write_end);
  DWORD status = 0;
  if (started) {
    char ready[16] = {};
    DWORD got = 0;
    ReadFile(read_end, ready, sizeof ready - 1, &got, nullptr);  // blocks until the child has begun
    EXPECT_EQ(std::string(ready).rfind("ready", 0), 0u) << ready;
    if (end()) WaitForSingleObject(child.hProcess, 60000);
    GetExitCodeProcess(child.hProcess, &status);
    if (status == STILL_ACTIVE) TerminateProcess(child.hProcess, 1);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
  }
  CloseHandle(read_end);
  return status;
}

BOOL WINAPI TakeOwnControlEvent(DWORD) { return TRUE; }

// A console control event while a result is written: the steps run, the
// temporary file goes, the older file stays, and the status is the one
// Windows gives a console program a Ctrl-C ends. The Ctrl-C goes to every
// process of the console, this one's handler takes its own.
TEST_F(WindowsFiles, AControlEventEndsTheRunWithoutAResultAndWithItsStatus) {
  Put("result.txt", "older");
  // A console to send the event through: wine has one on a terminal only
  // (the ctest run through script, which sets DOSCLASSICS_CONSOLE).
  if (GetConsoleWindow() == nullptr && !AllocConsole()) {
    if (std::getenv("DOSCLASSICS_CONSOLE") != nullptr) FAIL() << "no console on a terminal";
    GTEST_SKIP() << "no console to send the event through";
  }
  DWORD status = ChildStatus(L"wait", [] {
    EXPECT_EQ(Names().size(), 2u);  // the older file and the temporary
    SetConsoleCtrlHandler(TakeOwnControlEvent, TRUE);
    return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
  });
  EXPECT_EQ(status, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
  EXPECT_EQ(Get("result.txt"), "older");
  std::vector<std::wstring> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"result.txt", L"step.txt"}));
}

// abort (a failed assertion) is a fatal event too, with its own status.
TEST_F(WindowsFiles, AnAbortEndsTheRunWithoutAResult) {
  Put("result.txt", "older");
  EXPECT_EQ(ChildStatus(L"abort", [] { return true; }), 3u);
  EXPECT_EQ(Get("result.txt"), "older");
  std::vector<std::wstring> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"result.txt", L"step.txt"}));
}

}  // namespace
