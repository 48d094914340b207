#include "filter/line_text.h"

#include <cstring>

namespace tarnfilter {

bool LineContains(const char* line, std::size_t length, std::string_view needle) {
  // find() runs memchr for the needle's first byte; the needles here start
  // with bytes that are rare in page descriptions ('%', 't' only on lines
  // already known to hold numbers).
  std::size_t hit = std::string_view(line, length).find(needle);
  // The needle has no NUL, so a hit is in the text unless a NUL comes first.
  return hit != std::string_view::npos && std::memchr(line, '\0', hit) == nullptr;
}

}  // namespace tarnfilter
