/*
 * Mounts a 64 KiB tmpfs for the object's lifetime and can fill it, so that later writes there meet
 * ENOSPC.
 */
#include "full_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

FullFileSystem::FullFileSystem(const std::string& path) : path_(path) {
  std::filesystem::create_directory(path);
  mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
}

FullFileSystem::~FullFileSystem() {
  // MNT_DETACH takes the mount away even while a file on it is still open.
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
}

void FullFileSystem::Fill() const {
  int fd = ::open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  static const char block[4096] = {};
  // A short write goes round again; the loop ends when nothing more fits.
  while (::write(fd, block, sizeof block) > 0) {
  }
  EXPECT_EQ(errno, ENOSPC);
  ::close(fd);
}
