// The job's input, read in large blocks: line by line (NextLine, and
// psgets, which takes one line at a time into the caller's buffer), or as
// runs of whole lines (WholeLinesAhead), which the caller may pass on
// without looking at every line, and the start of the line around any of
// their bytes (LineStartOf).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "tarnfilter/ByteIO.h"
#include "tarnfilter/LineEnds.h"
#include "tarnfilter/LineSieve.h"
#include "tarnfilter/OutputStream.h"

namespace tarnfilter {

class InputStream {
 public:
  // Larger blocks measured slower: the copies into and out of the block
  // then no longer stay in the processor's cache.
  static constexpr std::size_t kBlockSize = 64 * 1024;
  // Bytes after the block's data that may be read (padding), so that the
  // searches in it can read whole vectors: the line end probe and the
  // sieve.
  static constexpr std::size_t kReadPast = std::max<std::size_t>(kLineEndProbe, LineSieve::kReadPast);

  // flush_before_read, when given, is flushed before every read of the
  // source: whatever the filter has made of the input so far reaches the
  // printer before the filter waits for more.
  InputStream(ByteSource& source, OutputStream* flush_before_read);
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // The next line (see psgets for the contract) with at most capacity
  // bytes: where it lies whole inside the block, a view of it there, valid
  // until the next read of the source; else copied into scratch (capacity
  // bytes) and a view of that. Empty at end.
  std::string_view NextLine(char* scratch, std::size_t capacity) {
    const char* brk = NextBreak(pos_, pos_ + std::min(capacity, static_cast<std::size_t>(end_ - pos_)));
    if (static_cast<std::size_t>(brk - pos_) < capacity && (brk == end_ || (*brk == '\r' && brk + 1 == end_))) {
      // The block ends inside the line, or at a CR whose partner is yet to
      // come.
      return std::string_view(scratch, ReadLineAcrossBlocks(scratch, capacity));
    }
    const std::string_view line(pos_, LineSize(pos_, brk, capacity));
    pos_ += line.size();
    return line;
  }

  // The line of WholeLinesAhead that starts at start, cut as NextLine cuts
  // it.
  std::string_view LineFrom(const char* start, std::size_t capacity) const {
    const char* brk = NextBreak(start, start + std::min(capacity, static_cast<std::size_t>(end_ - start)));
    return std::string_view(start, LineSize(start, brk, capacity));
  }

  // The whole lines from here up to the block's last line (the one that
  // holds the block's last byte, which may go on in the next read), cut as
  // NextLine with this capacity cuts them; valid until the next read of the
  // source. Reads the source first when the block is used up. Empty when
  // the next line is that last one, and at end of input. Every call of one
  // stream must give the same capacity.
  std::string_view WholeLinesAhead(std::size_t capacity) {
    if (pos_ == end_ && !Refill()) {
      return {};
    }
    if (last_line_ == nullptr) {
      last_line_ = LineStartOf(end_ - 1, capacity);
    }
    return std::string_view(pos_, static_cast<std::size_t>(last_line_ - pos_));
  }

  // The start of the line that holds at, a byte of WholeLinesAhead or of
  // the line after them, the lines cut as NextLine with capacity cuts them.
  const char* LineStartOf(const char* at, std::size_t capacity) const {
    if (*at == '\n' && at > pos_ && at[-1] == '\r') {
      // The LF goes with its CR, unless the CR filled the line.
      const char* with_cr = LineStartOf(at - 1, capacity);
      return static_cast<std::size_t>(at - with_cr) == capacity ? at : with_cr;
    }
    return PieceStart(CutFrom(at), at, capacity);
  }

  // Where the lines around at (not an LF) are cut from: after the last line
  // end before it (a CR there has no LF after it), or here, which starts a
  // line.
  const char* CutFrom(const char* at) const {
    const char* line_end = LastLineEnd(pos_, at);
    return line_end != nullptr ? line_end + 1 : pos_;
  }
  // The start of the line that holds at, the lines cut every capacity
  // bytes from cut_from on.
  static const char* PieceStart(const char* cut_from, const char* at, std::size_t capacity) {
    return cut_from + static_cast<std::size_t>(at - cut_from) / capacity * capacity;
  }

  // Moves past the first n bytes of WholeLinesAhead; n must end where a
  // line starts.
  void Skip(std::size_t n) { pos_ += n; }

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
  // The first LF or CR in [from, limit), or limit (at most end_).
  static const char* NextBreak(const char* from, const char* limit) {
    // Most lines end within a few dozen bytes: one look at the bytes ahead.
    if (uint64_t ends = LineEnds64(from); ends != 0) {
      return std::min(from + __builtin_ctzll(ends), limit);
    }
    return NextBreakFar(from, limit);
  }
  // The size of the line from start whose first line end, or its limit,
  // is brk, as found in the block: all of it, the LF of a CR LF included
  // when it has room.
  static std::size_t LineSize(const char* start, const char* brk, std::size_t capacity) {
    const auto before = static_cast<std::size_t>(brk - start);
    if (before >= capacity) {
      return capacity;  // no line end in reach: a piece of capacity bytes
    }
    return before + 1 + (*brk == '\r' && brk[1] == '\n' && before + 1 < capacity ? 1 : 0);
  }
  // NextBreak when the line end is not among the first bytes.
  static const char* NextBreakFar(const char* from, const char* limit);
  // The general case: a line that runs past the block or the room.
  std::size_t ReadLineAcrossBlocks(char* line, std::size_t capacity);

  ByteSource& source_;
  OutputStream* flush_before_read_;
  // The data, then kReadPast bytes of padding.
  std::unique_ptr<char[]> block_;
  char* data_;
  const char* pos_;
  const char* end_;
  // The start of the block's last line, once asked for.
  const char* last_line_ = nullptr;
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
