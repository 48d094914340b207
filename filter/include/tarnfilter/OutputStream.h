// The printer stream: a list of pieces handed to a ByteSink in one gather
// write. Small writes are copied into a buffer; runs of input bytes that
// pass unchanged are pieces of their own, written from where they lie.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "tarnfilter/ByteIO.h"

namespace tarnfilter {

class OutputStream {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  // The most pieces one gather write takes; more flush on their own.
  static constexpr std::size_t kMaxPieces = 128;
  // A run written in place that is shorter than this is copied into the
  // buffer when something not next to it follows: for the sink, a piece of
  // its own costs more than the copy.
  static constexpr std::size_t kCopyRunBelow = 256;

  explicit OutputStream(ByteSink& sink);
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Write(const char* data, std::size_t size) {
    if (LastIsBuffer() && size <= kBufferSize - used_) {
      std::memcpy(buffer_.get() + used_, data, size);
      Grow(size);
      return;
    }
    WriteAsNewPiece(data, size);
  }
  void Write(std::string_view text) { Write(text.data(), text.size()); }

  // Writes bytes that the caller leaves unchanged until the next Flush.
  // Pieces that follow each other in memory make one run.
  void WriteInPlace(std::string_view bytes) {
    if (count_ > 0 && !LastIsBuffer() && EndOfLast() == bytes.data()) {
      Lengthen(count_ - 1, bytes.size());
      return;
    }
    if (!bytes.empty()) {
      AddRun(bytes);
    }
  }

  // Hands everything written so far to the sink. After the sink has
  // refused bytes once, everything later is dropped: the reader of the
  // stream is gone.
  void Flush();
  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kNoPiece = ~std::size_t{0};

  // Whether the last piece is the buffer's newest, which ends where the
  // buffer's free room begins.
  bool LastIsBuffer() const { return count_ > 0 && buffer_piece_ == count_ - 1; }
  const char* EndOfLast() const { return pieces_[count_ - 1].data() + pieces_[count_ - 1].size(); }
  void Lengthen(std::size_t index, std::size_t size) {
    pieces_[index] = std::span<const char>(pieces_[index].data(), pieces_[index].size() + size);
  }
  // Lengthens the buffer's newest piece by the size bytes just copied.
  void Grow(std::size_t size) {
    used_ += size;
    Lengthen(buffer_piece_, size);
  }
  void WriteAsNewPiece(const char* data, std::size_t size);
  void AddRun(std::string_view bytes);
  // Copies into the buffer, which has room for size bytes more.
  void AppendToBuffer(const char* data, std::size_t size);
  // Copies a short run that ends the list into the buffer.
  void CopyShortRun();
  // Room for one more piece, flushing when the list is full.
  void MakeRoomForPiece();

  ByteSink& sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::unique_ptr<std::span<const char>[]> pieces_;
  std::size_t count_ = 0;
  std::size_t buffer_piece_ = kNoPiece;  // the buffer's newest piece
  bool failed_ = false;
};

}  // namespace tarnfilter
