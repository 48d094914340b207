// The line ends (LF and CR) among the 64 bytes from a point, as one bit
// each, for the line reader's common case: a line end close ahead; and the
// nearest line end behind a point.
#pragma once

#include <string.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <bit>
#include <cstring>
#endif

namespace tarnfilter {

inline constexpr int kLineEndProbe = 64;

#if defined(__SSE2__)

namespace line_ends_detail {
inline uint64_t Bits16(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i ends =
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
  return static_cast<uint32_t>(_mm_movemask_epi8(ends));
}
}  // namespace line_ends_detail

// Bit i is set when p[i] is LF or CR; all 64 bytes must be readable.
inline uint64_t LineEnds64(const char* p) {
  using line_ends_detail::Bits16;
  return Bits16(p) | (Bits16(p + 16) << 16) | (Bits16(p + 32) << 32) | (Bits16(p + 48) << 48);
}

#else

namespace line_ends_detail {
constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7f;
constexpr uint64_t kEach = 0x0101010101010101;

// 0x80 in each byte of v that is 0, nothing elsewhere: no carry crosses
// from one byte into the next.
constexpr uint64_t ZeroBytes(uint64_t v) { return ~(((v & kLow7) + kLow7) | v | kLow7); }

// One bit per byte of the eight from p on, the first byte's lowest.
inline uint64_t Bits8(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  // Most words of a page description hold no control byte at all (below
  // CR + 1), which one subtraction tells.
  if (((word - ('\r' + 1) * kEach) & ~word & (kEach << 7)) == 0) {
    return 0;
  }
  const uint64_t ends = ZeroBytes(word ^ ('\n' * kEach)) | ZeroBytes(word ^ ('\r' * kEach));
  // Gathers bit 7 of every byte into the top byte; the partial products
  // never overlap, so nothing carries.
  return ((ends >> 7) * 0x0102040810204080) >> 56;
}
}  // namespace line_ends_detail

// Bit i is set when p[i] is LF or CR; all 64 bytes must be readable.
inline uint64_t LineEnds64(const char* p) {
  uint64_t bits = 0;
  for (int i = 0; i < kLineEndProbe; i += 8) {
    bits |= line_ends_detail::Bits8(p + i) << i;
  }
  return bits;
}

#endif

// The last LF or CR in [from, to), or null. Reads only that range: first
// the kLineEndProbe bytes before to, 16 a step where the machine has
// vectors (the line end sought is most often close), then memrchr chunk by
// chunk, for the last LF and for a CR after it, so that the search costs
// what the distance back to the line end is, whichever byte ends the
// lines.
inline const char* LastLineEnd(const char* from, const char* to) {
  const char* const near = to - std::min<std::ptrdiff_t>(to - from, kLineEndProbe);
#if defined(__SSE2__)
  for (; to - near >= 16; to -= 16) {
    if (const uint32_t bits = static_cast<uint32_t>(line_ends_detail::Bits16(to - 16)); bits != 0) {
      return to - 16 + (31 - __builtin_clz(bits));
    }
  }
#endif
  for (; to != near; --to) {
    if (to[-1] == '\n' || to[-1] == '\r') {
      return to - 1;
    }
  }
  constexpr std::ptrdiff_t kChunk = 4096;
  while (to != from) {
    const char* const start = to - std::min(to - from, kChunk);
    const void* lf = memrchr(start, '\n', static_cast<std::size_t>(to - start));
    const char* const after_lf = lf != nullptr ? static_cast<const char*>(lf) + 1 : start;
    if (const void* cr = memrchr(after_lf, '\r', static_cast<std::size_t>(to - after_lf))) {
      return static_cast<const char*>(cr);
    }
    if (lf != nullptr) {
      return static_cast<const char*>(lf);
    }
    to = start;
  }
  return nullptr;
}

}  // namespace tarnfilter
