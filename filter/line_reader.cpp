#include "filter/line_reader.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace tarnfilter {

InputStream::InputStream(ByteSource& source, OutputStream* flush_before_read)
    : source_(source),
      flush_before_read_(flush_before_read),
      block_(std::make_unique_for_overwrite<char[]>(kBlockSize)),
      pos_(block_.get()),
      end_(block_.get()),
      next_lf_(nullptr),
      next_cr_(nullptr) {}

bool InputStream::Refill() {
  if (source_ended_) {
    return false;
  }
  if (flush_before_read_ != nullptr) {
    flush_before_read_->Flush();
  }
  std::size_t n = source_.Read(std::span<char>(block_.get(), kBlockSize));
  if (n == 0) {
    source_ended_ = true;
    return false;
  }
  pos_ = block_.get();
  end_ = pos_ + n;
  // No mark yet: LineEnd searches on first use.
  next_lf_ = nullptr;
  next_cr_ = nullptr;
  return true;
}

bool InputStream::AtEnd() { return pos_ == end_ && !Refill(); }

static const char* Find(const char* from, const char* end, char c) {
  const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
  return hit != nullptr ? static_cast<const char*>(hit) : end;
}

// The first LF or CR in [pos_, limit), or limit when there is none.
const char* InputStream::LineEnd(const char* limit) {
  if (next_lf_ == nullptr || next_lf_ < pos_) {
    next_lf_ = Find(pos_, end_, '\n');
  }
  if (next_cr_ == nullptr || next_cr_ < pos_) {
    next_cr_ = Find(pos_, end_, '\r');
  }
  return std::min({next_lf_, next_cr_, limit});
}

std::size_t InputStream::ReadLine(char* line, std::size_t capacity) {
  std::size_t stored = 0;
  while (stored < capacity) {
    if (pos_ == end_ && !Refill()) {
      break;
    }
    const char* limit = pos_ + std::min(capacity - stored, static_cast<std::size_t>(end_ - pos_));
    const char* eol = LineEnd(limit);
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
    if (end_byte == '\r' && (pos_ != end_ || Refill()) && *pos_ == '\n' && stored < capacity) {
      line[stored++] = *pos_++;
    }
    break;
  }
  return stored;
}

char* psgets(char* buffer, std::size_t* length, InputStream& stream) {
  if (*length == 0) {
    return nullptr;  // not even room for the NUL
  }
  std::size_t stored = stream.ReadLine(buffer, *length - 1);
  buffer[stored] = '\0';
  *length = stored;
  return stored > 0 ? buffer : nullptr;
}

}  // namespace tarnfilter
