#include "file_lock.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

HeldLock::HeldLock(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  struct stat st {};
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || ::fcntl(fd_, F_OFD_SETLK, &whole) != 0) {
    Release();
    return;
  }
  inode_ = ":" + std::to_string(st.st_ino) + " ";
}

void HeldLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool HeldLock::Waited() const {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);)
    if (line.find("->") != std::string::npos && line.find(inode_) != std::string::npos) return true;
  return false;
}

bool PollFor(const std::function<bool()>& ready, int bound_seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(bound_seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
