#include "tarnfilter/PipeDrain.h"

#include <sys/ioctl.h>

#include <thread>

#include "tarnfilter/ByteIO.h"

namespace tarnfilter {

void AwaitPipeDrained(int fd, std::chrono::milliseconds limit) {
  if (!IsPipe(fd)) {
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
