// The printer stream: a buffer in front of a ByteSink, so that small pieces
// reach the sink in big blocks, and runs of input bytes that pass unchanged
// are written from where they lie, without a copy.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "tarnfilter/ByteIO.h"

namespace tarnfilter {

class OutputStream {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  // A run written in place that is at least this long goes to the sink as
  // it is; a shorter one is copied into the buffer when something follows.
  static constexpr std::size_t kDirectRun = 16 * 1024;

  explicit OutputStream(ByteSink& sink);
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Write(const char* data, std::size_t size) {
    if (!run_.empty()) {
      SettleRun();
    }
    if (size <= kBufferSize - used_) {
      std::memcpy(buffer_.get() + used_, data, size);
      used_ += size;
    } else {
      WriteLarge(data, size);
    }
  }
  void Write(std::string_view text) { Write(text.data(), text.size()); }

  // Writes bytes that the caller leaves unchanged until the next Flush.
  // Pieces that follow each other in memory make one run, which reaches the
  // sink without being copied when it is long.
  void WriteInPlace(std::string_view bytes) {
    if (bytes.data() == run_.data() + run_.size()) {
      run_ = std::string_view(run_.data(), run_.size() + bytes.size());
      return;
    }
    if (!run_.empty()) {
      SettleRun();
    }
    run_ = bytes;
  }

  // Hands everything written so far to the sink. After the sink has
  // refused bytes once, everything later is dropped: the reader of the
  // stream is gone.
  void Flush();
  bool Failed() const { return failed_; }

 private:
  void WriteLarge(const char* data, std::size_t size);
  // Takes the in-place run out of the caller's memory: into the buffer, or
  // after the buffer straight to the sink.
  void SettleRun();
  void FlushBuffer();
  void ToSink(const char* data, std::size_t size);

  ByteSink& sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::string_view run_;  // follows the buffered bytes
  bool failed_ = false;
};

}  // namespace tarnfilter
