// The job's input, read in large blocks: line by line (NextLine, and
// psgets, which takes one line at a time into the caller's buffer), or in
// runs of lines that pass unchanged (PlainLines), with a sieve that tells
// which lines may hold the strings that the rewrites look for.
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
  // Bytes after every line that NextLine gives in place which may be read
  // (they belong to later lines, or are padding), so that tests on a line
  // can read it in whole vector loads.
  static constexpr std::size_t kReadPast = kLineEndProbe;
  // How far PlainLines looks for a line's end.
  static constexpr std::size_t kPlainReach = 8 * kLineEndProbe;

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
    if (next_break_ < pos_) {
      next_break_ = NextBreak();
    }
    const char* brk = next_break_;
    const auto before = static_cast<std::size_t>(brk - pos_);
    std::size_t size;
    if (before >= capacity) {
      // No line end in reach: a piece of capacity bytes, which the block
      // holds, as it holds brk.
      size = capacity;
    } else if (brk == end_ || (*brk == '\r' && brk + 1 == end_)) {
      // The block ends inside the line, or at a CR whose partner is yet to
      // come.
      return std::string_view(scratch, ReadLineAcrossBlocks(scratch, capacity));
    } else {
      size = before + 1;
      if (*brk == '\r' && brk[1] == '\n' && size < capacity) {
        ++size;
      }
    }
    std::string_view line(pos_, size);
    pos_ += size;
    return line;
  }

  // Moves over the lines from here on that plain(line) lets pass unchanged
  // and returns them as one run, valid until the next read of the source.
  // Lines are tested in order; the run ends before the first that plain
  // refuses, and before any line that NextLine gives differently from the
  // way it ends (longer than capacity, or not wholly in the block). Meant
  // for short lines: a line that ends more than kPlainReach bytes on stops
  // the run too. NextLine gives every line that the run stops before.
  template <typename Plain>
  std::string_view PlainLines(std::size_t capacity, Plain plain) {
    const char* const start = pos_;
    // Inside a long line (NextLine has just cut it) there is no short line.
    if (next_break_ >= pos_ && static_cast<std::size_t>(next_break_ - pos_) >= kPlainReach) {
      return {};
    }
    const char* p = pos_;
    const char* window = p;
    uint64_t ends = LineEnds64(window);  // bit i: window[i] is LF or CR, all at or after p
    for (;;) {
      while (ends == 0) {
        // A CR LF across the window's end puts p one byte past it.
        window = std::max(window + kLineEndProbe, p);
        if (window >= end_ || static_cast<std::size_t>(window - p) >= kPlainReach) {
          pos_ = p;
          return std::string_view(start, static_cast<std::size_t>(p - start));
        }
        ends = LineEnds64(window);
      }
      const char* brk = window + __builtin_ctzll(ends);
      // Beyond end_ the bits are stale; and a CR needs the byte after it.
      if (brk + 1 >= end_) {
        break;
      }
      ends &= ends - 1;
      const char* next = brk + 1;
      if (*brk == '\r' && *next == '\n') {
        ++next;
        ends &= ends - 1;  // the LF's bit, when it is in the window
      }
      const auto size = static_cast<std::size_t>(next - p);
      if (size > capacity || !plain(std::string_view(p, size))) {
        break;
      }
      p = next;
    }
    pos_ = p;
    return std::string_view(start, static_cast<std::size_t>(p - start));
  }

  // From now on MayHold tests lines for the strings of sieve.
  void UseSieve(const LineSieve& sieve) {
    sieve_ = &sieve;
    next_mark_ = block_.get();
  }

  // Whether line, which lies in the block and not before the last line
  // tested, may hold one of the sieve's strings. The block is sieved ahead
  // of the lines, so each byte is tested once however the lines are cut.
  bool MayHold(std::string_view line) {
    if (next_mark_ < line.data()) {
      next_mark_ = sieve_->Find(line.data(), end_);
    }
    return next_mark_ < line.data() + line.size();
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
  const char* NextBreak() {
    // Most lines end within a few dozen bytes: one look at the bytes ahead.
    if (uint64_t ends = LineEnds64(pos_); ends != 0) {
      const char* brk = pos_ + __builtin_ctzll(ends);
      return brk < end_ ? brk : end_;
    }
    return NextBreakFar();
  }
  // NextBreak when the line end is further: memchr from the last search on.
  const char* NextBreakFar();
  // The general case: a line that runs past the block or the room.
  std::size_t ReadLineAcrossBlocks(char* line, std::size_t capacity);

  ByteSource& source_;
  OutputStream* flush_before_read_;
  // One byte before the data, so that "not searched yet" can point before
  // pos_ within the same array, and kReadPast bytes after it.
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
  // Where the sieve may next find a string, searched for again once a line
  // has passed it.
  const LineSieve* sieve_ = nullptr;
  const char* next_mark_;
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
