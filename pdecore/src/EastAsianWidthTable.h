// The generated table of wide code points (EastAsianWidthTable.cpp, made by
// tools/gen_east_asian_width.py from the Unicode 5.0 data).
#pragma once

#include <cstddef>
#include <cstdint>

struct EastAsianWideRange {
  uint32_t first;
  uint32_t last;  // inclusive
};

extern const EastAsianWideRange kEastAsianWideRanges[];
extern const std::size_t kEastAsianWideRangeCount;
