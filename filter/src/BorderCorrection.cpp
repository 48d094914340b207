#include "tarnfilter/BorderCorrection.h"

#include <cstring>

#include "tarnfilter/Constants.h"
#include "tarnfilter/LineText.h"
#include "tarnfilter/PSNumbers.h"

namespace tarnfilter {

namespace {
constexpr LineNeedle kFindScale{kPSScale};
constexpr LineNeedle kFindTranslate{kPSTranslate};
}  // namespace

// Whether "ESPrs" stands in the line's text right before position data.
static bool BorderProcBefore(std::string_view line, std::size_t data) {
  if (data < kPSBorderProc.size()) {
    return false;
  }
  std::size_t at = data - kPSBorderProc.size();
  return line.substr(at, kPSBorderProc.size()) == kPSBorderProc && line.substr(0, at).find('\0') == line.npos;
}

// Whether the line's text ends with "ESPrs" right before its line end. CR
// and LF only ever stand at the end of a line, so "ESPrs" followed by CR or
// LF can be nowhere else. Most lines fail at the byte before the line end.
static inline bool EndsWithBorderProc(std::string_view line) {
  std::size_t data = line.size();
  if (data > 0 && line[data - 1] == '\n') {
    --data;
  }
  if (data > 0 && line[data - 1] == '\r') {
    --data;
  }
  return data != line.size() && data > 0 && line[data - 1] == kPSBorderProc.back() && BorderProcBefore(line, data);
}

// The rectangle's four numbers as "%.2f" with a space between, then the
// procedure's name and CR LF, into buffer.
static std::string_view WriteBorderLine(const ScannedFloats& rect, char* buffer) {
  char* p = buffer;
  for (std::size_t i = 0; i < rect.size(); ++i) {
    if (i > 0) {
      *p++ = ' ';
    }
    p += FormatFixed2(rect[i], p);
  }
  std::memcpy(p, kPSBorderLineEnd.data(), kPSBorderLineEnd.size());
  p += kPSBorderLineEnd.size();
  *p = '\0';
  return std::string_view(buffer, static_cast<std::size_t>(p - buffer));
}

// The line as a C string in buffer, for the scans.
static const char* InBuffer(std::string_view line, char* buffer) {
  if (line.data() != buffer) {
    std::memcpy(buffer, line.data(), line.size());
  }
  buffer[line.size()] = '\0';
  return buffer;
}

std::optional<float> TransformScale(std::string_view line, char* buffer) {
  // "scale" first: the search for it is the cheapest way to rule out a
  // line; the scan runs only on the few lines left.
  ScannedFloats numbers{};
  if (LineContains(line, kFindScale) && ScanFloats<kPSScanTranslateScale>(InBuffer(line, buffer), 3, &numbers) >= 3 &&
      LineContains(line, kFindTranslate)) {
    return numbers[2];
  }
  return std::nullopt;
}

// A line that ends with "ESPrs", moved inward if it has the rectangle's
// four numbers; else as it is.
static std::string_view MoveBorderInward(std::string_view line, char* buffer, float scale) {
  ScannedFloats rect{};
  if (ScanFloats<kPSScanBorder>(InBuffer(line, buffer), 4, &rect) != 4 || rect[2] == 0 || rect[3] == 0) {
    return line;
  }
  // All in single precision, as the page description's numbers are.
  float g = 1.0f / scale;
  rect[0] = rect[0] + g;
  rect[1] = rect[1] + g;
  rect[2] = rect[2] - 2.0f * g;
  rect[3] = rect[3] - 2.0f * g;
  // Four numbers of at most kFixed2Size bytes and the tail fit the line
  // buffer whatever the numbers.
  static_assert(4 * (kFixed2Size + 1) + kPSBorderLineEnd.size() < kLineBufferSize);
  return WriteBorderLine(rect, buffer);
}

std::string_view CorrectBorder(std::string_view line, char* buffer, float* scale) {
  if (std::optional<float> set = TransformScale(line, buffer)) {
    *scale = *set;
  }
  return EndsWithBorderProc(line) ? MoveBorderInward(line, buffer, *scale) : line;
}

}  // namespace tarnfilter
