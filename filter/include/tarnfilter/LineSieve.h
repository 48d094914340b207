// A quick first search of the input for the places where the strings that
// the rewrites look for may stand, so that the exact tests run only on the
// few lines around them and every other line is passed on unread.
//
// Each string is looked for by one of its bytes, its anchor: a byte that is
// rare in page descriptions and image data ("O", "P"). One pass compares
// many bytes at a time against all of them (with the widest vector
// instructions that the processor has); where it finds nothing, none of the
// strings occurs. A string whose bytes are all common is looked for by two
// of them in a row, backward from a point (LastPair), where the one sought
// is most often close behind.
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

  // Looks for each of bytes (1 to kMaxAnchors of them).
  explicit LineSieve(std::string_view bytes);

  // Hits: positions that hold an anchor. Bit i of bits stands for base[i];
  // bits is 0 when there is none.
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

 private:
  Search find_;
};

// The last place in [from, to) where first stands with second right after
// it, both inside; null when there is none. Reads only [from, to).
const char* LastPair(const char* from, const char* to, char first, char second);

}  // namespace tarnfilter
