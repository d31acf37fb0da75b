// The browser build's tests under node: no process can start a child there (fork and
// posix_spawn fail), and the C library has no wait4 to link the tests that would wait for one.
// Those tests are skipped by name (scripts/test-web); this only lets the suite link.
#include <errno.h>
#include <sys/resource.h>
#include <sys/types.h>

pid_t wait4(pid_t pid, int* status, int options, struct rusage* usage) {
  (void)pid;
  (void)status;
  (void)options;
  (void)usage;
  errno = ECHILD;
  return -1;
}
