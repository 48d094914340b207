// A quick first search of the input for the places where the strings that
// the rewrites look for may stand, so that the exact tests run only on the
// few lines around them and every other line is passed on unread.
//
// Each string is looked for by one of its bytes, its anchor: a byte that is
// rare in page descriptions and image data stands alone ("O", "P"); a
// common one is tested with the byte that follows it ("s" then "l"). One
// pass compares many bytes at a time against all of them (with the widest
// vector instructions that the processor has); where it finds nothing,
// none of the strings occurs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarnfilter {

class LineSieve {
 public:
  // How many bytes after the end of a search it may read; it ignores them.
  static constexpr std::size_t kReadPast = 65;
  static constexpr std::size_t kMaxAnchors = 4;

  // A byte tested together with the byte after it.
  struct Pair {
    char first;
    char second;
  };

  // Looks for each of bytes (1 to kMaxAnchors of them) and, when both is
  // given, for its two bytes in a row.
  LineSieve(std::string_view bytes, const Pair* both);

  // Hits: positions that hold an anchor or the first byte of the pair. Bit
  // i of bits stands for base[i]; bits is 0 when there is none.
  struct Hits {
    const char* base;
    uint64_t bits;
  };

  // The hits of the first 64-byte step from `from` on that has hits before
  // end, where the steps are taken; none at or after end are given. The
  // kReadPast bytes after end must be readable.
  [[nodiscard]] Hits Find(const char* from, const char* end) const { return find_(*this, from, end); }

  // The search itself, one per machine and set of bytes to look for.
  using Search = Hits (*)(const LineSieve&, const char*, const char*);

  char anchors[kMaxAnchors];
  Pair pair;

 private:
  Search find_;
};

}  // namespace tarnfilter
