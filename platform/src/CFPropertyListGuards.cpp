#include "CFPropertyListGuards.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_set>

namespace qx::cf {
namespace {

// The deepest nesting of <dict> and <array> elements in XML text, counted
// before libplist sees it.
int XMLNestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    std::string_view tag = text.substr(at + 1);
    bool closing = tag.starts_with('/');
    if (closing) {
      tag.remove_prefix(1);
    }
    size_t nameLength = tag.starts_with("dict") ? 4 : (tag.starts_with("array") ? 5 : 0);
    if (nameLength == 0) {
      continue;
    }
    size_t end = tag.find('>');
    bool selfClosing = end != std::string_view::npos && end > 0 && tag[end - 1] == '/';
    if (closing) {
      depth = depth > 0 ? depth - 1 : 0;
    } else if (!selfClosing) {
      deepest = std::max(deepest, ++depth);
    }
  }
  return deepest;
}

// Whether XML text holds a NUL byte. XML allows no U+0000 anywhere and the
// writer refuses strings and keys holding one, but libplist would keep a raw
// NUL in a string's text and cut a key short at one.
bool XMLHasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Whether text, read in units of one or two bytes, holds a unit of zero.
bool HasNulUnit(std::string_view text, uint64_t unit) {
  if (unit == 1) {
    return text.find('\0') != std::string_view::npos;
  }
  for (size_t at = 0; at + 1 < text.size(); at += 2) {
    if (text[at] == '\0' && text[at + 1] == '\0') {
      return true;
    }
  }
  return false;
}

// Whether a binary property list holds a string object with a NUL in it.
// No property list holds such a string or key (the writer refuses them), and
// libplist asserts (and so aborts the process) when one is used as a
// dictionary key, so these lists are refused before it parses them. Only
// the strings are looked at; everything else about the structure is left to
// libplist, which checks it.
bool BinaryListHasStringWithNul(std::string_view list) {
  constexpr size_t kTrailerSize = 32;
  if (list.size() < 8 + kTrailerSize) {
    return false;
  }
  auto bigEndian = [&](size_t at, size_t size) -> std::optional<uint64_t> {
    if (size == 0 || size > 8 || at > list.size() || size > list.size() - at) {
      return std::nullopt;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) {
      value = value << 8 | static_cast<uint8_t>(list[at + i]);
    }
    return value;
  };
  const size_t trailer = list.size() - kTrailerSize;
  const size_t offsetSize = static_cast<uint8_t>(list[trailer + 6]);
  const std::optional<uint64_t> count = bigEndian(trailer + 8, 8);
  const std::optional<uint64_t> table = bigEndian(trailer + 24, 8);
  if (offsetSize == 0 || offsetSize > 8 || !count || !table || *table >= trailer ||
      *count > (trailer - *table) / offsetSize) {
    return false;
  }
  std::unordered_set<uint64_t> seen;
  for (uint64_t i = 0; i < *count; ++i) {
    const std::optional<uint64_t> at = bigEndian(static_cast<size_t>(*table + i * offsetSize), offsetSize);
    if (!at || *at >= trailer || !seen.insert(*at).second) {
      continue;
    }
    const uint8_t marker = static_cast<uint8_t>(list[*at]);
    const uint8_t kind = marker >> 4;
    if (kind != 0x5 && kind != 0x6 && kind != 0x7) {
      continue;  // not a string (ASCII, UTF-16 or UTF-8)
    }
    size_t start = static_cast<size_t>(*at) + 1;
    uint64_t length = marker & 0x0F;
    if (length == 0x0F) {
      // The length follows as an integer object: marker 0x1N, 2^N bytes.
      const uint8_t intMarker = start < trailer ? static_cast<uint8_t>(list[start]) : 0;
      const size_t intSize = size_t{1} << (intMarker & 0x0F);
      const std::optional<uint64_t> stated = (intMarker >> 4) == 0x1 ? bigEndian(start + 1, intSize) : std::nullopt;
      if (!stated) {
        continue;
      }
      length = *stated;
      start += 1 + intSize;
    }
    const uint64_t unit = kind == 0x6 ? 2 : 1;
    if (start > trailer || length > (trailer - start) / unit) {
      continue;
    }
    if (HasNulUnit(list.substr(start, static_cast<size_t>(length * unit)), unit)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool RefusedPropertyListInput(std::string_view bytes) {
  if (bytes.starts_with("bplist00")) {
    return BinaryListHasStringWithNul(bytes);
  }
  return XMLHasNul(bytes) || XMLNestingDepth(bytes) > kMaxDepth;
}

}  // namespace qx::cf
