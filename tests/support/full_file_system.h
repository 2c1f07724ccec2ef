// A small file system of its own (a tmpfs of 64 KiB mounted on a
// directory), for the runs that meet a full disk. Mounting needs root:
// where it cannot be mounted, mounted() is false and the caller skips.
#pragma once

#include <string>

class FullFileSystem {
 public:
  explicit FullFileSystem(const std::string& path);
  ~FullFileSystem();
  FullFileSystem(const FullFileSystem&) = delete;
  FullFileSystem& operator=(const FullFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  // Fills it to the last byte with a file named filler.
  void Fill() const;

 private:
  std::string path_;
  bool mounted_ = false;
};
