// File descriptors: an owner that closes one, and writing all of a buffer.
#pragma once

#include <cstddef>

namespace printdialog {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();
  int get() const { return fd_; }

 private:
  int fd_;
};

// Writes every byte, going on after interruptions; false (errno set) when a
// write fails.
bool WriteAll(int fd, const void* bytes, size_t length);

}  // namespace printdialog
