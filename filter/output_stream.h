// The printer stream: a large buffer in front of a ByteSink, so that the
// pass-through copies lines with memcpy and reaches the sink in big blocks.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "filter/byte_io.h"

namespace tarnfilter {

class OutputStream {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit OutputStream(ByteSink& sink);
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Write(const char* data, std::size_t size) {
    if (size <= kBufferSize - used_) {
      std::memcpy(buffer_.get() + used_, data, size);
      used_ += size;
    } else {
      WriteLarge(data, size);
    }
  }
  void Write(std::string_view text) { Write(text.data(), text.size()); }

  // Hands the buffered bytes to the sink. After the sink has refused bytes
  // once, everything later is dropped: the reader of the stream is gone.
  void Flush();
  bool Failed() const { return failed_; }

 private:
  void WriteLarge(const char* data, std::size_t size);

  ByteSink& sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace tarnfilter
