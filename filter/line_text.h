// Text tests on a line: a line may hold NUL bytes, and its text is its
// bytes up to the first NUL.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnfilter {

// Whether the line's text contains needle (which has no NUL).
bool LineContains(const char* line, std::size_t length, std::string_view needle);

}  // namespace tarnfilter
