// A temporary working directory for a test, removed afterwards, and a hex
// view of bytes for failure messages.
#pragma once

#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;  // "" if missing
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

// "61 62 0d 0a" and the printable text beside it.
std::string Hex(const std::string& bytes);
