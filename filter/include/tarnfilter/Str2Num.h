// The number parser of the copies option.
#pragma once

#include <cstdint>

namespace tarnfilter {

// An optional "-" as the very first character, then decimal digits; reading
// stops at the first other character, and text that does not start with a
// digit or "-" gives 0 (so does null). No white space is skipped. A value
// beyond the range of int32_t is held at its nearest end.
int32_t str2num(const char* text);

}  // namespace tarnfilter
