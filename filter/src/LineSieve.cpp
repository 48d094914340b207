#include "tarnfilter/LineSieve.h"

#include <cstdint>
#include <stdexcept>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tarnfilter {
namespace {

// The search in 64-byte steps. A step may read up to 64 bytes past end and
// ignores what it finds there; the first step with a hit before end ends
// the search. The count of anchors is a template argument, so that each
// search does only the comparisons it needs.

#if defined(__x86_64__)

template <int kAnchors>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i HitsAvx2(const __m256i* anchors, const char* p) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i hits = _mm256_cmpeq_epi8(bytes, anchors[0]);
  for (int i = 1; i < kAnchors; ++i) {
    hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(bytes, anchors[i]));
  }
  return hits;
}

template <int kAnchors>
[[gnu::target("avx2")]] LineSieve::Hits FindAvx2(const LineSieve& sieve, const char* from, const char* end) {
  __m256i anchors[kAnchors];
  for (int i = 0; i < kAnchors; ++i) {
    anchors[i] = _mm256_set1_epi8(sieve.anchors[i]);
  }
  const char* p = from;
  // Two steps at a time while both lie before end: most of the input holds
  // no anchor.
  for (; end - p >= 128; p += 128) {
    const __m256i a = HitsAvx2<kAnchors>(anchors, p);
    const __m256i b = HitsAvx2<kAnchors>(anchors, p + 32);
    const __m256i c = HitsAvx2<kAnchors>(anchors, p + 64);
    const __m256i d = HitsAvx2<kAnchors>(anchors, p + 96);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
    if (_mm256_testz_si256(any, any) == 0) {
      const uint64_t first = static_cast<uint32_t>(_mm256_movemask_epi8(a)) |
                             uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(b))} << 32;
      const uint64_t second = static_cast<uint32_t>(_mm256_movemask_epi8(c)) |
                              uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(d))} << 32;
      return first != 0 ? LineSieve::Hits{p, first} : LineSieve::Hits{p + 64, second};
    }
  }
  for (; p < end; p += 64) {
    const __m256i low = HitsAvx2<kAnchors>(anchors, p);
    const __m256i high = HitsAvx2<kAnchors>(anchors, p + 32);
    const __m256i any = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(any, any) == 0) {
      uint64_t bits = static_cast<uint32_t>(_mm256_movemask_epi8(low)) |
                      uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high))} << 32;
      if (end - p < 64) {
        bits &= (uint64_t{1} << (end - p)) - 1;
      }
      return bits != 0 ? LineSieve::Hits{p, bits} : LineSieve::Hits{end, 0};
    }
  }
  return {end, 0};
}

template <int kAnchors>
inline __m128i HitsSse2(const __m128i* anchors, const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i hits = _mm_cmpeq_epi8(bytes, anchors[0]);
  for (int i = 1; i < kAnchors; ++i) {
    hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, anchors[i]));
  }
  return hits;
}

template <int kAnchors>
LineSieve::Hits FindSse2(const LineSieve& sieve, const char* from, const char* end) {
  __m128i anchors[kAnchors];
  for (int i = 0; i < kAnchors; ++i) {
    anchors[i] = _mm_set1_epi8(sieve.anchors[i]);
  }
  for (const char* p = from; p < end; p += 64) {
    __m128i hits[4];
    for (int i = 0; i < 4; ++i) {
      hits[i] = HitsSse2<kAnchors>(anchors, p + 16 * i);
    }
    const __m128i any = _mm_or_si128(_mm_or_si128(hits[0], hits[1]), _mm_or_si128(hits[2], hits[3]));
    if (_mm_movemask_epi8(any) != 0) {
      uint64_t bits = 0;
      for (int i = 0; i < 4; ++i) {
        bits |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(hits[i]))} << (16 * i);
      }
      if (end - p < 64) {
        bits &= (uint64_t{1} << (end - p)) - 1;
      }
      return bits != 0 ? LineSieve::Hits{p, bits} : LineSieve::Hits{end, 0};
    }
  }
  return {end, 0};
}

#else

// One byte at a time, where the machine has no vector instructions we use.
template <int kAnchors>
LineSieve::Hits FindBytes(const LineSieve& sieve, const char* from, const char* end) {
  for (const char* p = from; p < end; p += 64) {
    uint64_t bits = 0;
    for (int i = 0; i < 64 && p + i < end; ++i) {
      bool hit = false;
      for (int k = 0; k < kAnchors; ++k) {
        hit = hit || p[i] == sieve.anchors[k];
      }
      bits |= uint64_t{hit} << i;
    }
    if (bits != 0) {
      return {p, bits};
    }
  }
  return {end, 0};
}

#endif

using Searches = LineSieve::Search[LineSieve::kMaxAnchors];

#if defined(__x86_64__)
bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

constexpr Searches kAvx2 = {FindAvx2<1>, FindAvx2<2>, FindAvx2<3>, FindAvx2<4>};
constexpr Searches kSse2 = {FindSse2<1>, FindSse2<2>, FindSse2<3>, FindSse2<4>};
#else
constexpr Searches kBytes = {FindBytes<1>, FindBytes<2>, FindBytes<3>, FindBytes<4>};
#endif

LineSieve::Search ChooseSearch(std::size_t anchors) {
  if (anchors == 0 || anchors > LineSieve::kMaxAnchors) {
    throw std::invalid_argument("a sieve looks for 1 to 4 anchors");
  }
#if defined(__x86_64__)
  return (HasAvx2() ? kAvx2 : kSse2)[anchors - 1];
#else
  return kBytes[anchors - 1];
#endif
}

// The backward search for a pair: vector steps from to down, a step of n
// places reading n + 1 bytes (its last place's second byte is the first
// byte of the step above it), then the few places left one at a time.

const char* LastPairBytes(const char* from, const char* to, char first, char second) {
  for (const char* p = to; p - from >= 2; --p) {
    if (p[-2] == first && p[-1] == second) {
      return p - 2;
    }
  }
  return nullptr;
}

#if defined(__x86_64__)

// The places among the 32 from p on that hold first, one bit each; and
// those of them with second after, which also reads p[32].
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i FirstsAvx2(const char* p, __m256i firsts) {
  return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), firsts);
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i WithSecondAvx2(__m256i at_firsts, const char* p,
                                                                          __m256i seconds) {
  return _mm256_and_si256(at_firsts,
                          _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1)), seconds));
}

[[gnu::target("avx2")]] const char* LastPairAvx2(const char* from, const char* to, char first, char second) {
  const __m256i firsts = _mm256_set1_epi8(first);
  const __m256i seconds = _mm256_set1_epi8(second);
  // 128 places a step, from p on, the step reading p[0..128]; counted, as
  // the loop is short. The first byte alone rules out most steps of data
  // that does not hold it (hexadecimal image data holds no lower-case
  // letter), at little cost where it does.
  for (auto steps = static_cast<std::size_t>(to - from + 127) / 128; steps > 1; --steps, to -= 128) {
    const char* p = to - 129;
    __m256i a = FirstsAvx2(p, firsts);
    __m256i b = FirstsAvx2(p + 32, firsts);
    __m256i c = FirstsAvx2(p + 64, firsts);
    __m256i d = FirstsAvx2(p + 96, firsts);
    const __m256i any_first = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
    if (_mm256_testz_si256(any_first, any_first) != 0) {
      continue;
    }
    a = WithSecondAvx2(a, p, seconds);
    b = WithSecondAvx2(b, p + 32, seconds);
    c = WithSecondAvx2(c, p + 64, seconds);
    d = WithSecondAvx2(d, p + 96, seconds);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
    if (_mm256_testz_si256(any, any) == 0) {
      const uint64_t low = static_cast<uint32_t>(_mm256_movemask_epi8(a)) |
                           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(b))} << 32;
      const uint64_t high = static_cast<uint32_t>(_mm256_movemask_epi8(c)) |
                            uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(d))} << 32;
      return high != 0 ? p + 64 + (63 - __builtin_clzll(high)) : p + (63 - __builtin_clzll(low));
    }
  }
  // Then 32 places a step.
  for (; to - from >= 33; to -= 32) {
    const char* p = to - 33;
    if (const auto bits =
            static_cast<uint32_t>(_mm256_movemask_epi8(WithSecondAvx2(FirstsAvx2(p, firsts), p, seconds)));
        bits != 0) {
      return p + (31 - __builtin_clz(bits));
    }
  }
  return LastPairBytes(from, to, first, second);
}

const char* LastPairSse2(const char* from, const char* to, char first, char second) {
  const __m128i firsts = _mm_set1_epi8(first);
  const __m128i seconds = _mm_set1_epi8(second);
  for (; to - from >= 17; to -= 16) {
    const char* p = to - 17;
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i pairs = _mm_and_si128(_mm_cmpeq_epi8(here, firsts), _mm_cmpeq_epi8(next, seconds));
    if (const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(pairs)); bits != 0) {
      return p + (31 - __builtin_clz(bits));
    }
  }
  return LastPairBytes(from, to, first, second);
}

#endif

}  // namespace

LineSieve::LineSieve(std::string_view bytes) : anchors{}, find_(ChooseSearch(bytes.size())) {
  bytes.copy(anchors, kMaxAnchors);
}

const char* LastPair(const char* from, const char* to, char first, char second) {
#if defined(__x86_64__)
  return (HasAvx2() ? LastPairAvx2 : LastPairSse2)(from, to, first, second);
#else
  return LastPairBytes(from, to, first, second);
#endif
}

}  // namespace tarnfilter
