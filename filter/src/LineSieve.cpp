#include "tarnfilter/LineSieve.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <cstring>
#endif

namespace tarnfilter {

#if defined(__SSE2__)

namespace {

__m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
unsigned Bits(__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }

struct Vectors {
  __m128i anchor, next_a, next_b;

  // The anchors among the sixteen bytes from p on.
  __m128i Anchors(const char* p) const { return _mm_cmpeq_epi8(Load(p), anchor); }

  // Of the anchors from p on, those that a next byte follows.
  __m128i Followed(__m128i anchors, const char* p) const {
    const __m128i next = Load(p + 1);
    return _mm_and_si128(anchors, _mm_or_si128(_mm_cmpeq_epi8(next, next_a), _mm_cmpeq_epi8(next, next_b)));
  }
};

__m128i Any(__m128i a, __m128i b, __m128i c, __m128i d) { return _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)); }

}  // namespace

const char* LineSieve::Find(const char* from, const char* end) const {
  const Vectors v{_mm_set1_epi8(anchor_), _mm_set1_epi8(next_[0]), _mm_set1_epi8(next_[1])};
  const char* p = from;
  // 64 bytes a step while they lie before end: first only the anchor, as
  // most of the input holds none; the next bytes where it appears.
  for (; end - p >= 64; p += 64) {
    const __m128i a0 = v.Anchors(p);
    const __m128i a1 = v.Anchors(p + 16);
    const __m128i a2 = v.Anchors(p + 32);
    const __m128i a3 = v.Anchors(p + 48);
    if (Bits(Any(a0, a1, a2, a3)) == 0) {
      continue;
    }
    const __m128i h0 = v.Followed(a0, p);
    const __m128i h1 = v.Followed(a1, p + 16);
    const __m128i h2 = v.Followed(a2, p + 32);
    const __m128i h3 = v.Followed(a3, p + 48);
    if (Bits(Any(h0, h1, h2, h3)) != 0) {
      const unsigned long long bits = Bits(h0) | (Bits(h1) << 16) | (static_cast<unsigned long long>(Bits(h2)) << 32) |
                                      (static_cast<unsigned long long>(Bits(h3)) << 48);
      return p + __builtin_ctzll(bits);
    }
  }
  // The rest, 16 bytes a step, each reading up to kReadPast bytes past end.
  for (; p < end; p += 16) {
    unsigned bits = Bits(v.Followed(v.Anchors(p), p));
    if (end - p < 16) {
      bits &= (1u << (end - p)) - 1;
    }
    if (bits != 0) {
      return p + __builtin_ctz(bits);
    }
  }
  return end;
}

#else

const char* LineSieve::Find(const char* from, const char* end) const {
  for (const char* p = from; p < end; ++p) {
    p = static_cast<const char*>(std::memchr(p, anchor_, static_cast<std::size_t>(end - p)));
    if (p == nullptr) {
      return end;
    }
    if (p[1] == next_[0] || p[1] == next_[1]) {
      return p;
    }
  }
  return end;
}

#endif

}  // namespace tarnfilter
