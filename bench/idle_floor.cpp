// The yardstick of an idle program's cost: a thread that waits 50 ms in poll on an eventfd,
// twenty times a second, and does nothing else, as the platform loop waits with the library's
// tick and nothing to do. What a wake-up alone costs; bench/msgcenter_idle.sh measures it
// beside the Message Center. Runs until it is killed.

#include <poll.h>
#include <sys/eventfd.h>

#include <cstdio>

int main() {
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) {
    std::perror("idle_floor: eventfd");
    return 1;
  }
  for (;;) {
    pollfd wake{fd, POLLIN, 0};
    ::poll(&wake, 1, 50);
  }
}
