/*
 * Closes an owned descriptor on destruction, and repeats write until a whole buffer is out.
 */
#include "Descriptors.h"

#include <unistd.h>

#include <cerrno>

namespace printdialog {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

bool WriteAll(int fd, const void* bytes, size_t length) {
  const auto* next = static_cast<const char*>(bytes);
  while (length > 0) {
    const ssize_t written = write(fd, next, length);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0) {
      return false;
    }
    // A write of 0 bytes sets no errno, so EIO gives the caller a reason to report.
    if (written == 0) {
      errno = EIO;
      return false;
    }
    next += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace printdialog
