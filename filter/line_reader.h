// The job's input, read in large blocks, and psgets, which takes one line of
// it at a time into the caller's buffer.
#pragma once

#include <cstddef>
#include <memory>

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

  // Stores up to capacity bytes of the next line into line; returns the
  // count. See psgets for the line contract.
  std::size_t ReadLine(char* line, std::size_t capacity);
  // True once the source has reported its end and every byte is consumed.
  bool AtEnd();

 private:
  bool Refill();
  const char* LineEnd(const char* limit);

  ByteSource& source_;
  OutputStream* flush_before_read_;
  std::unique_ptr<char[]> block_;
  const char* pos_;
  const char* end_;
  // The next LF and CR at or after pos_, end_ when the block has none, null
  // before the first search in a block; each is searched for again only once
  // pos_ has passed it, so every byte is scanned once per character however
  // the lines are cut.
  const char* next_lf_;
  const char* next_cr_;
  bool source_ended_ = false;
};

// Reads one line into buffer. On entry *length is the buffer's size; on
// return it is the number of bytes stored, always followed by a NUL. A line
// ends after LF, after CR LF, after a CR not followed by LF, at end of input,
// or when size - 1 bytes are stored (the rest comes with the next call). A
// line end that does not fit is left for the next call. NUL bytes are data.
// Returns buffer, or null when end of input came before any byte.
char* psgets(char* buffer, std::size_t* length, InputStream& stream);

}  // namespace tarnfilter
