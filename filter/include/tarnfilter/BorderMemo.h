// The border correction of lines seen before. A job with borders brings
// the same transform and rectangle lines on every sheet, one of each per
// place on the sheet, so the correction keeps what it made of recent lines
// and gives it again for a line it has seen with the same scale, without
// reading the numbers a second time. CorrectBorder depends on nothing but
// the line's bytes and the scale, so the results are the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

 private:
  struct Entry {
    uint32_t scale_before = 0;  // bit patterns, so that equal means the same
    uint32_t scale_after = 0;
    uint8_t line_size = 0;   // 0: a free slot
    uint8_t after_size = 0;  // 0: the line stays as it is
    char line[kLongest];
    char after[kLongest];
  };

  static bool Matches(const Entry& entry, std::string_view line, uint32_t scale);
  // Where a new line goes: a free one of its two places, else each in turn.
  Entry* PlaceFor(Entry* first, Entry* second);

  std::array<Entry, kSlots> entries_{};
  // Which of a line's two places a new line takes when both are used.
  bool replace_second_ = false;
};

}  // namespace tarnfilter
