// The line ends (LF and CR) among the 64 bytes from a point, as one bit
// each, for the line reader's common case: a line end close ahead.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnfilter {

inline constexpr int kLineEndProbe = 64;

#if defined(__SSE2__)

namespace line_ends_detail {
inline uint64_t Bits16(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
  return static_cast<uint32_t>(_mm_movemask_epi8(ends));
}
}  // namespace line_ends_detail

// Bit i is set when p[i] is LF or CR; all 64 bytes must be readable.
inline uint64_t LineEnds64(const char* p) {
  using line_ends_detail::Bits16;
  return Bits16(p) | (Bits16(p + 16) << 16) | (Bits16(p + 32) << 32) | (Bits16(p + 48) << 48);
}

#else

inline uint64_t LineEnds64(const char* p) {
  uint64_t bits = 0;
  for (int i = 0; i < kLineEndProbe; ++i) {
    bits |= static_cast<uint64_t>(p[i] == '\n' || p[i] == '\r') << i;
  }
  return bits;
}

#endif

}  // namespace tarnfilter
