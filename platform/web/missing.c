/* The system calls that the web toolchain's C library lacks and the text
   files call: the page's file system keeps no extended attributes, and
   randomness comes from the page's crypto.getRandomValues (getentropy);
   statx, memory files and signalling timers fail as where the system has
   none. */
#include <errno.h>
#include <signal.h>
#include <time.h>
#include <sys/types.h>
#include <unistd.h>

ssize_t flistxattr(int fd, char* list, size_t size) {
  (void)fd, (void)list, (void)size;
  errno = ENOTSUP;
  return -1;
}

ssize_t fgetxattr(int fd, const char* name, void* value, size_t size) {
  (void)fd, (void)name, (void)value, (void)size;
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

/* No extended file attributes to tell of: as a kernel without statx. */
int statx(int dirfd, const char* path, int flags, unsigned mask, struct statx* buf) {
  (void)dirfd, (void)path, (void)flags, (void)mask, (void)buf;
  errno = ENOSYS;
  return -1;
}

/* No memory files and no timers that raise a signal on the page: the
   callers take their ways for a system without them. */
int memfd_create(const char* name, unsigned flags) {
  (void)name, (void)flags;
  errno = ENOSYS;
  return -1;
}

int timer_create(clockid_t clock, struct sigevent* event, timer_t* timer) {
  (void)clock, (void)event, (void)timer;
  errno = ENOSYS;
  return -1;
}

int timer_settime(timer_t timer, int flags, const struct itimerspec* value, struct itimerspec* old) {
  (void)timer, (void)flags, (void)value, (void)old;
  errno = ENOSYS;
  return -1;
}

int timer_delete(timer_t timer) {
  (void)timer;
  return 0;
}
