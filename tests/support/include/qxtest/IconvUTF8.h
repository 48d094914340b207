// UTF-8 as glibc's iconv reads it: an oracle for the filter's own reader
// that shares none of its code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qxtest {

// The code points of text, or nothing when iconv does not read all of it
// as UTF-8.
std::optional<std::u32string> IconvCodePoints(std::string_view text);

}  // namespace qxtest
