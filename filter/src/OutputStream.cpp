/*
 * Gathers output as a list of pieces, some copied into buffer_ and some lent by the caller, and
 * passes them to the sink in order in one call. Bytes given to AddRun must stay valid until they
 * are flushed or copied. After a failed write, later output is dropped.
 */
#include "tarnfilter/OutputStream.h"

namespace tarnfilter {

OutputStream::OutputStream(ByteSink& sink)
    : sink_(sink),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      pieces_(std::make_unique<std::span<const char>[]>(kMaxPieces)) {}

void OutputStream::MakeRoomForPiece() {
  if (count_ == kMaxPieces) {
    Flush();
  }
}

void OutputStream::AppendToBuffer(const char* data, std::size_t size) {
  if (!LastIsBuffer()) {
    MakeRoomForPiece();
    // Taken after MakeRoomForPiece, since a flush there resets used_.
    pieces_[count_] = std::span<const char>(buffer_.get() + used_, 0);
    buffer_piece_ = count_++;
  }
  std::memcpy(buffer_.get() + used_, data, size);
  Grow(size);
}

void OutputStream::CopyShortRun() {
  const std::span<const char> run = pieces_[count_ - 1];
  if (run.size() < kCopyRunBelow && run.size() <= kBufferSize - used_) {
    // Giving up the run's slot first means AppendToBuffer has a free one and cannot flush midway.
    --count_;
    AppendToBuffer(run.data(), run.size());
  }
}

void OutputStream::WriteAsNewPiece(const char* data, std::size_t size) {
  if (size == 0) {
    return;
  }
  // Comes before the room check because copying the run uses up buffer space.
  if (count_ > 0 && !LastIsBuffer()) {
    CopyShortRun();
  }
  if (size > kBufferSize - used_) {
    // Earlier pieces must reach the sink before a large write goes to it directly.
    Flush();
    if (size >= kBufferSize) {
      // The caller's bytes are only lent for this call: to the sink now.
      if (!failed_) {
        failed_ = !sink_.Write(std::span<const char>(data, size));
      }
      return;
    }
  }
  AppendToBuffer(data, size);
}

void OutputStream::AddRun(std::string_view bytes) {
  if (count_ > 0 && !LastIsBuffer()) {
    CopyShortRun();
  }
  MakeRoomForPiece();
  pieces_[count_++] = std::span<const char>(bytes.data(), bytes.size());
}

void OutputStream::Flush() {
  if (count_ > 0 && !failed_) {
    failed_ = !sink_.WriteGathered(std::span<const std::span<const char>>(pieces_.get(), count_));
  }
  count_ = 0;
  used_ = 0;
  buffer_piece_ = kNoPiece;
}

}  // namespace tarnfilter
