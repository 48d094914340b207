/*
 * Reads lines from a byte source through one reused block. Refill replaces the block's contents
 * once they are used up, and ReadLineAcrossBlocks copies a line out in pieces, so it may span
 * blocks. CR, LF or CR LF ends a line and is kept in it.
 */
#include "tarnfilter/LineReader.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace tarnfilter {

InputStream::InputStream(ByteSource& source, OutputStream* flush_before_read)
    : source_(source),
      flush_before_read_(flush_before_read),
      // Zeroed, so that reads past the data never see uninitialised bytes.
      block_(std::make_unique<char[]>(kBlockSize + kReadPast)),
      data_(block_.get()),
      pos_(data_),
      end_(data_) {}

bool InputStream::Refill() {
  // The end is sticky: after one empty read the source is not asked again.
  if (source_ended_) {
    return false;
  }
  if (flush_before_read_ != nullptr) {
    flush_before_read_->Flush();
  }
  std::size_t n = source_.Read(std::span<char>(data_, kBlockSize));
  if (n == 0) {
    source_ended_ = true;
    return false;
  }
  pos_ = data_;
  end_ = data_ + n;
  last_line_ = nullptr;
  return true;
}

static const char* Find(const char* from, const char* end, char c) {
  const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
  return hit != nullptr ? static_cast<const char*>(hit) : end;
}

// The first kLineEndProbe bytes are skipped unsearched, so the caller must have ruled out a break
// there; limit means none found.
const char* InputStream::NextBreakFar(const char* from, const char* limit) {
  if (limit - from <= kLineEndProbe) {
    return limit;
  }
  from += kLineEndProbe;
  return std::min(Find(from, limit, '\n'), Find(from, limit, '\r'));
}

std::size_t InputStream::ReadLineAcrossBlocks(char* line, std::size_t capacity) {
  std::size_t stored = 0;
  while (stored < capacity) {
    if (pos_ == end_ && !Refill()) {
      break;
    }
    const char* limit = pos_ + std::min(capacity - stored, static_cast<std::size_t>(end_ - pos_));
    const char* eol = NextBreak(pos_, limit);
    std::size_t run = static_cast<std::size_t>(eol - pos_);
    std::memcpy(line + stored, pos_, run);
    stored += run;
    pos_ = eol;
    if (eol == limit) {
      continue;  // the block or the room ran out inside the line
    }
    // A line end inside the window always has room: the window stops at
    // capacity.
    char end_byte = *pos_++;
    line[stored++] = end_byte;
    // A CR can be the block's last byte, so its LF may need a refill. With capacity 1, CR LF
    // stores the CR and leaves the LF unread.
    if (end_byte == '\r' && (pos_ != end_ || Refill()) && *pos_ == '\n' && stored < capacity) {
      line[stored++] = *pos_++;
    }
    break;
  }
  return stored;
}

}  // namespace tarnfilter
