#include "tarnfilter/ByteIO.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tarnfilter {

bool IsPipe(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

void EnlargePipe(int fd) {
  if (!IsPipe(fd)) {
    return;
  }
  // A neighbour may have made it larger still.
  int size = fcntl(fd, F_GETPIPE_SZ);
  if (size >= 0 && size < kPipeSize) {
    (void)fcntl(fd, F_SETPIPE_SZ, kPipeSize);
  }
}

// Waits until the descriptor has data or is at its end, with SIGTERM let in
// for the wait only. False when a cancel was requested.
bool FdSource::WaitReadable() {
  for (;;) {
    if (*stop_->requested) {
      return false;
    }
    pollfd p{.fd = fd_, .events = POLLIN, .revents = 0};
    if (ppoll(&p, 1, nullptr, &stop_->wait_mask) >= 0) {
      return true;
    }
    if (errno != EINTR) {
      return true;  // let read() report the problem
    }
  }
}

std::size_t FdSource::Read(std::span<char> buffer) {
  for (;;) {
    if (stop_ != nullptr && !WaitReadable()) {
      return 0;
    }
    ssize_t n = read(fd_, buffer.data(), buffer.size());
    if (n >= 0) {
      return static_cast<std::size_t>(n);
    }
    if (errno != EINTR) {
      return 0;
    }
  }
}

bool FdSink::Write(std::span<const char> data) {
  while (!data.empty()) {
    ssize_t n = write(fd_, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      error_ = errno;
      return false;
    }
    data = data.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

bool FdSink::WriteGathered(std::span<const std::span<const char>> pieces) {
  std::size_t done = 0;  // bytes of pieces.front() already written
  while (!pieces.empty()) {
    std::array<iovec, kGatherBatch> vector;
    const std::size_t count = std::min(pieces.size(), vector.size());
    for (std::size_t i = 0; i < count; ++i) {
      vector[i] = {const_cast<char*>(pieces[i].data()), pieces[i].size()};
    }
    vector[0].iov_base = static_cast<char*>(vector[0].iov_base) + done;
    vector[0].iov_len -= done;
    ssize_t n = writev(fd_, vector.data(), static_cast<int>(count));
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      error_ = errno;
      return false;
    }
    // Past the pieces written whole; a write may stop inside one.
    done += static_cast<std::size_t>(n);
    while (!pieces.empty() && done >= pieces.front().size()) {
      done -= pieces.front().size();
      pieces = pieces.subspan(1);
    }
  }
  return true;
}

std::size_t MemorySource::Read(std::span<char> buffer) {
  std::size_t n = std::min(buffer.size(), rest_.size());
  if (n > 0) {
    std::memcpy(buffer.data(), rest_.data(), n);
  }
  rest_ = rest_.subspan(n);
  return n;
}

bool StringSink::Write(std::span<const char> data) {
  bytes_.append(data.data(), data.size());
  return true;
}

}  // namespace tarnfilter
