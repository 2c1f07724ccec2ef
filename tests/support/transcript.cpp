/*
 * Builds the exact strings that tests compare with program output, and a readable dump of bytes.
 */
#include "transcript.h"

#include <cstdio>

std::string Closing(int code, const std::string& text) {
  return "\r\n Returned: " + std::to_string(code) + ":\r\n " + text + "!\r\n Press ENTER...";
}

// The status must not exceed 79 bytes, since the subtraction is unsigned; 51 bytes get 28 spaces.
std::string Bar(const std::string& status) { return std::string(79 - status.size(), ' ') + status + "\r"; }

std::string Shown(const std::string& message) { return "\n " + message + "!\n Press a key..."; }

std::string Hex(const std::string& bytes) {
  std::string hex, text;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02x ", c);
    hex += b;
    text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
  }
  return "[" + hex + "] \"" + text + "\"";
}
