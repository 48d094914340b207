// Text tests on a line: a line may hold NUL bytes, and its text is its
// bytes up to the first NUL.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnfilter {

// A string to look for in lines, with the byte that the search looks for
// first: the one least likely in a page description (a byte that is not a
// lower-case letter, else the rarest letter in English text), so that most
// lines are passed over with one memchr.
struct LineNeedle {
  consteval explicit LineNeedle(std::string_view needle) : text(needle), anchor(RarestByte(needle)) {}

  std::string_view text;
  std::size_t anchor;

 private:
  static consteval std::size_t Rank(char c) {
    constexpr std::string_view kCommonFirst = "etaoinsrhldcumfpgwybvkxjqz";
    std::size_t letter = kCommonFirst.find(c);
    return letter == std::string_view::npos ? kCommonFirst.size() : letter;
  }
  static consteval std::size_t RarestByte(std::string_view needle) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < needle.size(); ++i) {
      if (Rank(needle[i]) > Rank(needle[best])) {
        best = i;
      }
    }
    return best;
  }
};

// Whether the line's text contains the needle (which has no NUL).
bool LineContains(std::string_view line, const LineNeedle& needle);

}  // namespace tarnfilter
