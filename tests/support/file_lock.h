// A lock on a whole file held by the test itself, as another writer of
// the file would hold it: a lock of its own open file description (fcntl
// F_OFD_SETLK), which a replacing write waits behind, and which a child
// started meanwhile does not take along (close on exec).
#pragma once

#include <functional>
#include <string>

class HeldLock {
 public:
  explicit HeldLock(const std::string& path);
  ~HeldLock() { Release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // Lets the lock go; in a child forked meanwhile, only the child's share
  // of it (the open file description lives on in the parent).
  void Release();
  // True while another open of the file waits in the kernel for this lock
  // (/proc/locks lists it as blocked): a wait that sleeps, not a spin.
  bool Waited() const;

 private:
  int fd_ = -1;
  std::string inode_;  // ":INODE " as /proc/locks names the file
};

// Polls ready every millisecond until it holds, for bound_seconds at most.
bool PollFor(const std::function<bool()>& ready, int bound_seconds);
