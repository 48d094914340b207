// The N-up border correction of one line: the transform lines set the
// scale, and the rectangle lines are moved inward by one unscaled unit.
#pragma once

#include <optional>
#include <string_view>

namespace tarnfilter {

// The scale that a transform line ("x y translate s ... scale") sets, or
// nothing for any other line. buffer (kLineBufferSize bytes) is where the
// line is copied when its numbers must be read.
std::optional<float> TransformScale(std::string_view line, char* buffer);

// The border correction of one line: a transform line sets *scale; an
// "x y w h ESPrs" line is moved one unscaled unit inward on every side and
// rewritten with two decimals and CR LF. Returns the line as it is to be
// written: line itself, or the text in buffer (as above).
std::string_view CorrectBorder(std::string_view line, char* buffer, float* scale);

}  // namespace tarnfilter
