// Where the filter's bytes come from and go to: a file descriptor for the
// real program, memory for the tests and the fuzzers.
#pragma once

#include <csignal>
#include <cstddef>
#include <span>
#include <string>

namespace tarnfilter {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to buffer.size() bytes; returns the count, 0 at end of input.
  // A read error counts as end of input.
  virtual std::size_t Read(std::span<char> buffer) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of data; false when the sink cannot take it (closed pipe).
  [[nodiscard]] virtual bool Write(std::span<const char> data) = 0;
  // Writes the pieces in order, at once where the sink can.
  [[nodiscard]] virtual bool WriteGathered(std::span<const std::span<const char>> pieces) {
    for (std::span<const char> piece : pieces) {
      if (!Write(piece)) {
        return false;
      }
    }
    return true;
  }
  // The errno of the write that failed; 0 when none did or it is unknown.
  virtual int Error() const { return 0; }
};

// The cancel request of the spooler (SIGTERM). The program blocks the
// signal and lets it in only while it waits for input, so a cancel can never
// slip in between testing the flag and starting a read that would block.
struct StopSignal {
  const volatile std::sig_atomic_t* requested;
  sigset_t wait_mask;  // the signal mask while waiting, SIGTERM unblocked
};

// Whether fd is open on a pipe.
[[nodiscard]] bool IsPipe(int fd);

// Gives the pipe on fd (if it is one) a buffer of at least kPipeSize
// bytes, so that the filter and its neighbours in the chain wake each other
// less often. The system may refuse (a limit on pipe memory); the pipe then
// stays as it was, which only costs speed.
inline constexpr int kPipeSize = 256 * 1024;
void EnlargePipe(int fd);

class FdSource final : public ByteSource {
 public:
  // stop may be null: then the source reads until end of input.
  FdSource(int fd, const StopSignal* stop) : fd_(fd), stop_(stop) {}
  std::size_t Read(std::span<char> buffer) override;

 private:
  bool WaitReadable();
  int fd_;
  const StopSignal* stop_;
};

class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  [[nodiscard]] bool Write(std::span<const char> data) override;
  // One writev for up to kGatherBatch pieces, so that the reader wakes
  // once and the pieces need no copy.
  [[nodiscard]] bool WriteGathered(std::span<const std::span<const char>> pieces) override;
  static constexpr std::size_t kGatherBatch = 256;
  int Error() const override { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const char> data) : rest_(data) {}
  std::size_t Read(std::span<char> buffer) override;

 private:
  std::span<const char> rest_;
};

class StringSink final : public ByteSink {
 public:
  [[nodiscard]] bool Write(std::span<const char> data) override;
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

class NullSink final : public ByteSink {
 public:
  [[nodiscard]] bool Write(std::span<const char>) override { return true; }
};

}  // namespace tarnfilter
