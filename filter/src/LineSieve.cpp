/*
 * Searches text for up to four single bytes and an optional two-byte pair, 64 bytes a step, and
 * returns the first step that has hits with a bitmask of them. The constructor picks one template
 * instance from a table by anchor count, pair and, on x86-64, AVX2 support. The instances share
 * one contract: bit i stands for the byte at p + i, and a search without hits before end gives
 * {end, 0}.
 */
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
// the search. Counts and the pair are template arguments, so that each
// search does only the comparisons it needs.

#if defined(__x86_64__)

template <int kAnchors, bool kPair>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i HitsAvx2(const __m256i* anchors, __m256i first,
                                                                    __m256i second, const char* p) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i hits = _mm256_cmpeq_epi8(bytes, anchors[0]);
  for (int i = 1; i < kAnchors; ++i) {
    hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(bytes, anchors[i]));
  }
  if constexpr (kPair) {
    // Loading one byte further on lines each byte up with its successor, so the AND marks the
    // first byte of a pair. In the upper half this reads p + 64, which is how a pair split between
    // two steps is still found.
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    hits = _mm256_or_si256(hits, _mm256_and_si256(_mm256_cmpeq_epi8(bytes, first), _mm256_cmpeq_epi8(next, second)));
  }
  return hits;
}

// Needs a CPU with AVX2; ChooseSearch checks that before handing it out.
template <int kAnchors, bool kPair>
[[gnu::target("avx2")]] LineSieve::Hits FindAvx2(const LineSieve& sieve, const char* from, const char* end) {
  __m256i anchors[kAnchors];
  for (int i = 0; i < kAnchors; ++i) {
    anchors[i] = _mm256_set1_epi8(sieve.anchors[i]);
  }
  const __m256i first = _mm256_set1_epi8(sieve.pair.first);
  const __m256i second = _mm256_set1_epi8(sieve.pair.second);
  for (const char* p = from; p < end; p += 64) {
    const __m256i low = HitsAvx2<kAnchors, kPair>(anchors, first, second, p);
    const __m256i high = HitsAvx2<kAnchors, kPair>(anchors, first, second, p + 32);
    const __m256i any = _mm256_or_si256(low, high);
    // The two halves are tested together, so a step without hits costs one branch and no masks are
    // built.
    if (_mm256_testz_si256(any, any) == 0) {
      // The cast to uint32_t matters: movemask returns an int, and a hit at byte 31 would make it
      // negative and fill the upper 32 bits when widened. A hit at byte 5 of high becomes bit 37.
      uint64_t bits = static_cast<uint32_t>(_mm256_movemask_epi8(low)) |
                      uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high))} << 32;
      // Drops hits at or past end. With 10 bytes left the mask is 0x3FF, bits 0 to 9. A full step
      // must skip this, since shifting by 64 is undefined.
      if (end - p < 64) {
        bits &= (uint64_t{1} << (end - p)) - 1;
      }
      // Bits can be zero here only after the mask, so this was the last step and the search is
      // over.
      return bits != 0 ? LineSieve::Hits{p, bits} : LineSieve::Hits{end, 0};
    }
  }
  return {end, 0};
}

template <int kAnchors, bool kPair>
inline __m128i HitsSse2(const __m128i* anchors, __m128i first, __m128i second, const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i hits = _mm_cmpeq_epi8(bytes, anchors[0]);
  for (int i = 1; i < kAnchors; ++i) {
    hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, anchors[i]));
  }
  if constexpr (kPair) {
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    hits = _mm_or_si128(hits, _mm_and_si128(_mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(next, second)));
  }
  return hits;
}

// The same search with four 16-byte vectors a step, for x86-64 machines without AVX2.
template <int kAnchors, bool kPair>
LineSieve::Hits FindSse2(const LineSieve& sieve, const char* from, const char* end) {
  __m128i anchors[kAnchors];
  for (int i = 0; i < kAnchors; ++i) {
    anchors[i] = _mm_set1_epi8(sieve.anchors[i]);
  }
  const __m128i first = _mm_set1_epi8(sieve.pair.first);
  const __m128i second = _mm_set1_epi8(sieve.pair.second);
  for (const char* p = from; p < end; p += 64) {
    __m128i hits[4];
    for (int i = 0; i < 4; ++i) {
      hits[i] = HitsSse2<kAnchors, kPair>(anchors, first, second, p + 16 * i);
    }
    const __m128i any = _mm_or_si128(_mm_or_si128(hits[0], hits[1]), _mm_or_si128(hits[2], hits[3]));
    if (_mm_movemask_epi8(any) != 0) {
      uint64_t bits = 0;
      for (int i = 0; i < 4; ++i) {
        // Each vector gives 16 bits, placed by its position: a hit at byte 5 of hits[2] becomes
        // bit 37.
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
template <int kAnchors, bool kPair>
bool IsHit(const LineSieve& sieve, const char* p) {
  // The second byte is read only after the first matches. It may lie at end itself, as in the
  // vector searches: a pair counts by where it starts.
  bool hit = kPair && p[0] == sieve.pair.first && p[1] == sieve.pair.second;
  for (int i = 0; i < kAnchors; ++i) {
    hit = hit || *p == sieve.anchors[i];
  }
  return hit;
}

template <int kAnchors, bool kPair>
LineSieve::Hits FindBytes(const LineSieve& sieve, const char* from, const char* end) {
  for (const char* p = from; p < end; p += 64) {
    uint64_t bits = 0;
    // Stopping at end keeps later bytes out of the mask, so no trimming is needed afterwards.
    for (int i = 0; i < 64 && p + i < end; ++i) {
      bits |= uint64_t{IsHit<kAnchors, kPair>(sieve, p + i)} << i;
    }
    if (bits != 0) {
      return {p, bits};
    }
  }
  return {end, 0};
}

#endif

using Searches = LineSieve::Search[LineSieve::kMaxAnchors][2];

#if defined(__x86_64__)
// The row is the anchor count minus one, the column is 1 with a pair. Three anchors and a pair
// take [2][1], FindAvx2<3, true>.
constexpr Searches kAvx2 = {{FindAvx2<1, false>, FindAvx2<1, true>},
                            {FindAvx2<2, false>, FindAvx2<2, true>},
                            {FindAvx2<3, false>, FindAvx2<3, true>},
                            {FindAvx2<4, false>, FindAvx2<4, true>}};
constexpr Searches kSse2 = {{FindSse2<1, false>, FindSse2<1, true>},
                            {FindSse2<2, false>, FindSse2<2, true>},
                            {FindSse2<3, false>, FindSse2<3, true>},
                            {FindSse2<4, false>, FindSse2<4, true>}};
#else
constexpr Searches kBytes = {{FindBytes<1, false>, FindBytes<1, true>},
                             {FindBytes<2, false>, FindBytes<2, true>},
                             {FindBytes<3, false>, FindBytes<3, true>},
                             {FindBytes<4, false>, FindBytes<4, true>}};
#endif

LineSieve::Search ChooseSearch(std::size_t anchors, bool pair) {
  // Zero would wrap around in anchors - 1, and a count above the maximum would index past the
  // table.
  if (anchors == 0 || anchors > LineSieve::kMaxAnchors) {
    throw std::invalid_argument("a sieve looks for 1 to 4 anchors");
  }
#if defined(__x86_64__)
  // Static, so the CPU is asked once and later sieves reuse the answer.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return (avx2 ? kAvx2 : kSse2)[anchors - 1][pair ? 1 : 0];
#else
  return kBytes[anchors - 1][pair ? 1 : 0];
#endif
}

}  // namespace

// ChooseSearch runs before the body, so a bad count throws before any byte is copied. Unused
// anchors stay zero and are not compared, as the chosen instance reads only its own count.
LineSieve::LineSieve(std::string_view bytes, const Pair* both)
    : anchors{}, pair(both != nullptr ? *both : Pair{}), find_(ChooseSearch(bytes.size(), both != nullptr)) {
  bytes.copy(anchors, kMaxAnchors);
}

}  // namespace tarnfilter
