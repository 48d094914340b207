/*
 * Reads an optional minus sign and the decimal digits after it, clamping to the int32_t range;
 * null or text that starts otherwise, even with a space, gives 0.
 */
#include "tarnfilter/Str2Num.h"

#include <limits>

namespace tarnfilter {

int32_t str2num(const char* text) {
  if (text == nullptr) {
    return 0;
  }
  bool negative = *text == '-';
  if (negative) {
    ++text;
  }
  // Accumulate the magnitude, stopping once it passes what int32_t holds.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  // The last pass starts from at most 2147483648, so the multiplication stays far inside int64_t.
  for (; *text >= '0' && *text <= '9' && magnitude <= kLimit; ++text) {
    magnitude = magnitude * 10 + (*text - '0');
  }
  if (negative) {
    return magnitude >= kLimit ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(-magnitude);
  }
  return magnitude >= kLimit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(magnitude);
}

}  // namespace tarnfilter
