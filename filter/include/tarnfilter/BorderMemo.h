// The border correction of lines seen before. A job with borders brings
// the same transform and rectangle lines on every sheet, one of each per
// place on the sheet, so the correction keeps what it made of recent lines
// and gives it again for a line it has seen (with the same scale), without
// reading the numbers a second time. CorrectBorder and TransformScale
// depend on nothing but the line's bytes and the scale, so the results are
// the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnfilter {

class BorderMemo {
 public:
  // Lines of this size or longer, and corrected lines as long, are
  // corrected every time: the lines that the correction rewrites are far
  // shorter.
  static constexpr std::size_t kLongest = 64;
  // Two places are tried for each line, among more than the largest sheet
  // (16 pages, two lines each) brings.
  static constexpr std::size_t kSlots = 64;

  // CorrectBorder(line, buffer, scale), which it is: the same view when
  // the line stays as it is, else the text in buffer.
  std::string_view Correct(std::string_view line, char* buffer, float* scale);
  // TransformScale(line, buffer).
  std::optional<float> TransformScale(std::string_view line, char* buffer);

 private:
  enum class Kind : uint8_t { kFree, kCorrection, kTransform };
  struct Entry {
    Kind kind = Kind::kFree;
    uint8_t line_size = 0;
    uint8_t after_size = 0;     // a correction's: 0 when the line stays as it is
    bool sets_scale = false;    // a transform's
    uint32_t scale_before = 0;  // bit patterns, so that equal means the same
    uint32_t scale_after = 0;
    char line[kLongest];
    char after[kLongest];
  };

  // The entry of the line, or null; else, in *place, where it is to go.
  Entry* Find(Kind kind, std::string_view line, uint32_t scale, Entry** place);
  // Takes the line into an entry, before its result is known: the line may
  // lie in the buffer that the correction overwrites.
  static void Keep(Entry* entry, Kind kind, std::string_view line, uint32_t scale);

  std::array<Entry, kSlots> entries_{};
  // Which of a line's two places a new line takes when both are used.
  bool replace_second_ = false;
};

}  // namespace tarnfilter
