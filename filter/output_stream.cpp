/*
 * Hands the buffered bytes to the sink in write order and remembers the first refusal.
 */
#include "filter/output_stream.h"

#include <span>

namespace tarnfilter {

OutputStream::OutputStream(ByteSink& sink)
    : sink_(sink), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

void OutputStream::Flush() {
  if (used_ > 0 && !failed_) {
    failed_ = !sink_.Write(std::span<const char>(buffer_.get(), used_));
  }
  // Emptied even after a refusal, so WriteLarge can copy to the buffer's start.
  used_ = 0;
}

void OutputStream::WriteLarge(const char* data, std::size_t size) {
  Flush();
  if (size < kBufferSize) {
    std::memcpy(buffer_.get(), data, size);
    used_ = size;
  } else if (!failed_) {
    failed_ = !sink_.Write(std::span<const char>(data, size));
  }
}

}  // namespace tarnfilter
