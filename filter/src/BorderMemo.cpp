#include "tarnfilter/BorderMemo.h"

#include <bit>
#include <cstring>

#include "tarnfilter/BorderCorrection.h"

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

bool Kept(std::string_view line) { return line.size() >= kShortest && line.size() < BorderMemo::kLongest; }

// Whether the size bytes (kShortest up to BorderMemo::kLongest) at a and b
// are the same: eight at a time, the last eight overlapping the others.
bool SameBytes(const char* a, const char* b, std::size_t size) {
  for (std::size_t i = 0; i + kShortest < size; i += kShortest) {
    if (Load64(a + i) != Load64(b + i)) {
      return false;
    }
  }
  return Load64(a + size - kShortest) == Load64(b + size - kShortest);
}

}  // namespace

[[gnu::always_inline]] inline BorderMemo::Entry* BorderMemo::Find(Kind kind, std::string_view line, uint32_t scale,
                                                                  Entry** place) {
  const uint64_t h = Hash(line, scale);
  Entry* const first = &entries_[h % kSlots];
  Entry* const second = &entries_[(h >> 32) % kSlots];
  for (Entry* entry : {first, second}) {
    if (entry->kind == kind && entry->line_size == line.size() && entry->scale_before == scale &&
        SameBytes(entry->line, line.data(), line.size())) {
      return entry;
    }
  }
  if (first->kind == Kind::kFree || second->kind == Kind::kFree) {
    *place = first->kind == Kind::kFree ? first : second;
  } else {
    replace_second_ = !replace_second_;
    *place = replace_second_ ? second : first;
  }
  return nullptr;
}

void BorderMemo::Keep(Entry* entry, Kind kind, std::string_view line, uint32_t scale) {
  entry->kind = kind;
  entry->line_size = static_cast<uint8_t>(line.size());
  entry->scale_before = scale;
  std::memcpy(entry->line, line.data(), line.size());
}

std::string_view BorderMemo::Correct(std::string_view line, char* buffer, float* scale) {
  if (!Kept(line)) {
    return CorrectBorder(line, buffer, scale);
  }
  const uint32_t before = std::bit_cast<uint32_t>(*scale);
  Entry* entry = nullptr;
  if (const Entry* known = Find(Kind::kCorrection, line, before, &entry)) {
    *scale = std::bit_cast<float>(known->scale_after);
    if (known->after_size == 0) {
      return line;
    }
    std::memcpy(buffer, known->after, known->after_size);
    buffer[known->after_size] = '\0';
    return std::string_view(buffer, known->after_size);
  }
  Keep(entry, Kind::kCorrection, line, before);
  const std::string_view kept(entry->line, line.size());
  const std::string_view after = CorrectBorder(line, buffer, scale);
  const bool changed = after != kept;
  if (changed && after.size() >= kLongest) {
    entry->kind = Kind::kFree;
    return after;
  }
  entry->scale_after = std::bit_cast<uint32_t>(*scale);
  entry->after_size = changed ? static_cast<uint8_t>(after.size()) : 0;
  std::memcpy(entry->after, after.data(), entry->after_size);
  return after;
}

std::optional<float> BorderMemo::TransformScale(std::string_view line, char* buffer) {
  if (!Kept(line)) {
    return tarnfilter::TransformScale(line, buffer);
  }
  Entry* entry = nullptr;
  if (const Entry* known = Find(Kind::kTransform, line, 0, &entry)) {
    return known->sets_scale ? std::optional<float>(std::bit_cast<float>(known->scale_after)) : std::nullopt;
  }
  Keep(entry, Kind::kTransform, line, 0);
  const std::optional<float> set = tarnfilter::TransformScale(line, buffer);
  entry->sets_scale = set.has_value();
  entry->scale_after = std::bit_cast<uint32_t>(set.value_or(0.0f));
  return set;
}

}  // namespace tarnfilter
