#include "tarnfilter/PipeDrain.h"

#include <sys/ioctl.h>
#include <sys/stat.h>

#include <thread>

namespace tarnfilter {

void AwaitPipeDrained(int fd, std::chrono::milliseconds limit) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) {
    return;
  }
  constexpr std::chrono::milliseconds kPoll{2};
  const auto end = std::chrono::steady_clock::now() + limit;
  // FIONREAD on either end of a pipe gives the bytes it holds.
  for (int unread = 0; ioctl(fd, FIONREAD, &unread) == 0 && unread > 0;) {
    if (std::chrono::steady_clock::now() >= end) {
      return;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace tarnfilter
