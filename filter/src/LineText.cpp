#include "tarnfilter/LineText.h"

#include <cstring>

namespace tarnfilter {

bool LineContains(std::string_view line, const LineNeedle& needle) {
  const std::string_view text = needle.text;
  if (line.size() < text.size()) {
    return false;
  }
  const char anchor = text[needle.anchor];
  // The anchor can stand from its own offset up to where the rest still fits.
  const char* p = line.data() + needle.anchor;
  const char* const end = line.data() + line.size() - (text.size() - needle.anchor - 1);
  while (p < end) {
    const void* hit = std::memchr(p, anchor, static_cast<std::size_t>(end - p));
    if (hit == nullptr) {
      return false;
    }
    const char* start = static_cast<const char*>(hit) - needle.anchor;
    if (std::memcmp(start, text.data(), text.size()) == 0) {
      // The needle has no NUL, so a hit is in the text unless a NUL comes
      // before it.
      return std::memchr(line.data(), '\0', static_cast<std::size_t>(start - line.data())) == nullptr;
    }
    p = static_cast<const char*>(hit) + 1;
  }
  return false;
}

}  // namespace tarnfilter
