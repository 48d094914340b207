// The numbers of the border correction, read and written by the C
// library's rules (sscanf's "%f", printf's "%.2f") byte for byte, with a
// fast path for the plain decimals that PostScript drivers write.
#pragma once

#include <array>
#include <cstddef>

namespace tarnfilter {

using ScannedFloats = std::array<float, 4>;

// What std::sscanf(text, kFormat, &(*values)[0], ..., &(*values)[3])
// returns, for a format of "%f" conversions (at most four), white space and
// ordinary characters. When that is at least `wanted`, the values are stored
// as sscanf stores them; below it they may be left as they were (most lines
// are ruled out without converting a number). The format is known when the
// program is built, so that its matching is straight code; there are
// versions for kPSScanBorder and kPSScanTranslateScale.
template <const char* const& kFormat>
int ScanFloats(const char* text, int wanted, ScannedFloats* values);

// Room for one "%.2f" of any float: up to 39 integer digits, sign, point,
// two decimals.
inline constexpr std::size_t kFixed2Size = 48;

// Writes value as printf's "%.2f" would into out (kFixed2Size bytes, no NUL
// needed); returns the length.
std::size_t FormatFixed2(float value, char* out);

}  // namespace tarnfilter
