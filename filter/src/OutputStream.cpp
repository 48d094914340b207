#include "tarnfilter/OutputStream.h"

#include <span>

namespace tarnfilter {

OutputStream::OutputStream(ByteSink& sink)
    : sink_(sink), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

void OutputStream::ToSink(const char* data, std::size_t size) {
  if (size > 0 && !failed_) {
    failed_ = !sink_.Write(std::span<const char>(data, size));
  }
}

void OutputStream::FlushBuffer() {
  ToSink(buffer_.get(), used_);
  used_ = 0;
}

void OutputStream::SettleRun() {
  std::string_view run = run_;
  run_ = {};
  if (run.size() < kDirectRun && run.size() <= kBufferSize - used_) {
    std::memcpy(buffer_.get() + used_, run.data(), run.size());
    used_ += run.size();
    return;
  }
  if (used_ > 0 && !failed_) {
    failed_ =
        !sink_.WriteBoth(std::span<const char>(buffer_.get(), used_), std::span<const char>(run.data(), run.size()));
  } else {
    ToSink(run.data(), run.size());
  }
  used_ = 0;
}

void OutputStream::Flush() {
  if (!run_.empty()) {
    SettleRun();
  }
  FlushBuffer();
}

void OutputStream::WriteLarge(const char* data, std::size_t size) {
  FlushBuffer();
  if (size < kBufferSize) {
    std::memcpy(buffer_.get(), data, size);
    used_ = size;
  } else {
    ToSink(data, size);
  }
}

}  // namespace tarnfilter
