// The job's input, read in large blocks, and psgets, which takes one line of
// it at a time into the caller's buffer.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "filter/byte_io.h"
#include "filter/output_stream.h"

namespace tarnfilter {

class InputStream {
 public:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  // flush_before_read, when given, is flushed before every read of the
  // source: whatever the filter has made of the input so far reaches the
  // printer before the filter waits for more.
  InputStream(ByteSource& source, OutputStream* flush_before_read);
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // The next line (see psgets for the contract) with at most capacity
  // bytes: where it lies whole inside the block, a view of it there; else
  // copied into scratch (capacity bytes) and a view of that. Empty at end.
  std::string_view NextLine(char* scratch, std::size_t capacity) {
    // A CR's partner is in sight unless the CR is the block's last byte.
    if (next_break_ < pos_) {
      next_break_ = NextBreak();
    }
    const char* brk = next_break_;
    if (brk < end_ && static_cast<std::size_t>(brk - pos_) < capacity && (*brk == '\n' || brk + 1 < end_)) {
      std::size_t size = static_cast<std::size_t>(brk - pos_) + 1;
      if (*brk == '\r' && brk[1] == '\n' && size < capacity) {
        ++size;
      }
      std::string_view line(pos_, size);
      pos_ += size;
      return line;
    }
    return std::string_view(scratch, ReadLineAcrossBlocks(scratch, capacity));
  }

  // Stores up to capacity bytes of the next line into line; returns the
  // count.
  std::size_t ReadLine(char* line, std::size_t capacity) {
    std::string_view next = NextLine(line, capacity);
    if (next.data() != line && !next.empty()) {
      std::memcpy(line, next.data(), next.size());
    }
    return next.size();
  }

 private:
  bool Refill();
  // The first LF or CR at or after pos_, or end_.
  const char* NextBreak();
  // The general case: a line that runs past the block or the room.
  std::size_t ReadLineAcrossBlocks(char* line, std::size_t capacity);

  ByteSource& source_;
  OutputStream* flush_before_read_;
  // One byte before the data, so that "not searched yet" can point before
  // pos_ within the same array.
  std::unique_ptr<char[]> block_;
  char* data_;
  const char* pos_;
  const char* end_;
  // The next LF and CR at or after pos_, or end_ when the block has none;
  // each is searched for again only once pos_ has passed it, so every byte
  // is scanned once per character however the lines are cut.
  const char* next_lf_;
  const char* next_cr_;
  const char* next_break_;  // the nearer of the two
  bool source_ended_ = false;
};

// Reads one line into buffer. On entry *length is the buffer's size; on
// return it is the number of bytes stored, always followed by a NUL. A line
// ends after LF, after CR LF, after a CR not followed by LF, at end of input,
// or when size - 1 bytes are stored (the rest comes with the next call). A
// line end that does not fit is left for the next call. NUL bytes are data.
// Returns buffer, or null when end of input came before any byte.
inline char* psgets(char* buffer, std::size_t* length, InputStream& stream) {
  if (*length == 0) {
    return nullptr;  // not even room for the NUL
  }
  std::size_t stored = stream.ReadLine(buffer, *length - 1);
  buffer[stored] = '\0';
  *length = stored;
  return stored > 0 ? buffer : nullptr;
}

}  // namespace tarnfilter
