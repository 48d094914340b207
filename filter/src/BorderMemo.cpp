#include "tarnfilter/BorderMemo.h"

#include <bit>
#include <cstring>

#include "tarnfilter/PassThrough.h"

namespace tarnfilter {
namespace {

// The hash reads the first and the last eight bytes.
constexpr std::size_t kShortest = 8;

uint64_t Load64(const char* p) {
  uint64_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

uint64_t Hash(std::string_view line, uint32_t scale) {
  uint64_t h = Load64(line.data()) * 0x9E3779B97F4A7C15u;
  h ^= Load64(line.data() + line.size() - kShortest) * 0xC2B2AE3D27D4EB4Fu;
  h ^= (uint64_t{scale} << 8 | line.size()) * 0x165667B19E3779F9u;
  return h ^ (h >> 29);
}

}  // namespace

bool BorderMemo::Matches(const Entry& entry, std::string_view line, uint32_t scale) {
  return entry.line_size == line.size() && entry.scale_before == scale &&
         std::memcmp(entry.line, line.data(), line.size()) == 0;
}

BorderMemo::Entry* BorderMemo::PlaceFor(Entry* first, Entry* second) {
  if (first->line_size == 0) {
    return first;
  }
  if (second->line_size == 0) {
    return second;
  }
  replace_second_ = !replace_second_;
  return replace_second_ ? second : first;
}

std::string_view BorderMemo::Correct(std::string_view line, char* buffer, float* scale) {
  if (line.size() < kShortest || line.size() >= kLongest) {
    return CorrectBorder(line, buffer, scale);
  }
  const uint32_t before = std::bit_cast<uint32_t>(*scale);
  const uint64_t h = Hash(line, before);
  Entry* first = &entries_[h % kSlots];
  Entry* second = &entries_[(h >> 32) % kSlots];
  for (const Entry* entry : {first, second}) {
    if (Matches(*entry, line, before)) {
      *scale = std::bit_cast<float>(entry->scale_after);
      if (entry->after_size == 0) {
        return line;
      }
      std::memcpy(buffer, entry->after, entry->after_size);
      buffer[entry->after_size] = '\0';
      return std::string_view(buffer, entry->after_size);
    }
  }
  // The line is kept before it is corrected: it may lie in buffer, which
  // the correction overwrites.
  Entry* entry = PlaceFor(first, second);
  entry->line_size = static_cast<uint8_t>(line.size());
  entry->scale_before = before;
  std::memcpy(entry->line, line.data(), line.size());
  const std::string_view kept(entry->line, line.size());

  const std::string_view after = CorrectBorder(line, buffer, scale);
  const bool changed = after != kept;
  if (changed && after.size() >= kLongest) {
    entry->line_size = 0;
    return after;
  }
  entry->scale_after = std::bit_cast<uint32_t>(*scale);
  entry->after_size = changed ? static_cast<uint8_t>(after.size()) : 0;
  std::memcpy(entry->after, after.data(), entry->after_size);
  return after;
}

}  // namespace tarnfilter
