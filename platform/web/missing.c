/* The system calls that the web toolchain's C library lacks and the text
   files call: the page's file system keeps no extended attributes, and
   randomness comes from the page's crypto.getRandomValues (getentropy). */
#include <errno.h>
#include <sys/types.h>
#include <unistd.h>

ssize_t listxattr(const char* path, char* list, size_t size) {
  (void)path, (void)list, (void)size;
  errno = ENOTSUP;
  return -1;
}

ssize_t getxattr(const char* path, const char* name, void* value, size_t size) {
  (void)path, (void)name, (void)value, (void)size;
  errno = ENOTSUP;
  return -1;
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
  (void)fd, (void)name, (void)value, (void)size, (void)flags;
  errno = ENOTSUP;
  return -1;
}

int fremovexattr(int fd, const char* name) {
  (void)fd, (void)name;
  errno = ENOTSUP;
  return -1;
}

ssize_t getrandom(void* buf, size_t n, unsigned flags) {
  (void)flags;
  if (n > 256) n = 256;
  if (getentropy(buf, n) != 0) return -1;
  return (ssize_t)n;
}
