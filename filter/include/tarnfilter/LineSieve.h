// A quick first test of the input for the strings that the rewrites look
// for, so that the exact tests run only on the few lines that may hold them.
//
// The strings are tested by one byte that all of them hold, the anchor,
// and by the byte that follows it in each. One pass looks for the anchor,
// many bytes at a time where the machine has vector instructions, and only
// where it appears compares the bytes after it. Where the pass finds
// nothing, none of the strings occurs; where it stops, one may, and the
// exact test decides.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnfilter {

class LineSieve {
 public:
  // How many bytes after the end of a search it may read; it ignores them.
  static constexpr std::size_t kReadPast = 17;

  // Tests for either string (give the same string twice to test for one)
  // by anchor, which both must hold before their last byte. Pick a byte
  // that is rare in page descriptions and image data.
  consteval LineSieve(std::string_view a, std::string_view b, char anchor)
      : anchor_(anchor), next_{NextAfter(a, anchor), NextAfter(b, anchor)} {}

  // The first anchor in [from, end) that one of the strings' next bytes
  // follows, or end. The kReadPast bytes after end must be readable. A
  // string that starts in [from, end) and ends before end has its anchor
  // there, so the search never passes over one.
  [[nodiscard]] const char* Find(const char* from, const char* end) const;

 private:
  static consteval char NextAfter(std::string_view text, char anchor) {
    std::size_t at = text.find(anchor);
    if (at == std::string_view::npos || at + 1 >= text.size()) {
      throw "the anchor must stand in the string before its last byte";
    }
    return text[at + 1];
  }

  char anchor_;
  char next_[2];
};

}  // namespace tarnfilter
