#include "filter/pass_through.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "filter/constants.h"
#include "filter/job_options.h"
#include "filter/line_text.h"
#include "filter/ps_numbers.h"
#include "filter/str2num.h"

namespace tarnfilter {

namespace {
constexpr LineNeedle kFindNumCopies{kPSNumCopiesComment};
constexpr LineNeedle kFindScale{kPSScale};
constexpr LineNeedle kFindTranslate{kPSTranslate};
}  // namespace

PassThroughSettings ReadPassThroughSettings(int num_options, cups_option_t* options) {
  PassThroughSettings settings;
  settings.border = OptionIs(kOptBorder, kValueTrue, num_options, options);
  // Held jobs (any mode but "Print") with two or more copies get the
  // printer's collated-copies setting, so the copies of a held job come out
  // as sets.
  const char* mode = cupsGetOption(kOptPrintMode, num_options, options);
  const char* copies = cupsGetOption(kOptCopies, num_options, options);
  if (mode != nullptr && strcasecmp(mode, kModePrint) != 0 && copies != nullptr && str2num(copies) >= 2) {
    settings.collated_copies = str2num(copies);
  }
  return settings;
}

// Whether the line's text ends with "ESPrs" right before its line end. CR
// and LF only ever stand at the end of a line, so "ESPrs" followed by CR or
// LF can be nowhere else.
static bool EndsWithBorderProc(std::string_view line) {
  std::size_t data = line.size();
  if (data > 0 && line[data - 1] == '\n') {
    --data;
  }
  if (data > 0 && line[data - 1] == '\r') {
    --data;
  }
  if (data == line.size() || data < kPSBorderProc.size()) {
    return false;
  }
  std::size_t at = data - kPSBorderProc.size();
  return line.substr(at, kPSBorderProc.size()) == kPSBorderProc && line.substr(0, at).find('\0') == line.npos;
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

std::string_view CorrectBorder(std::string_view line, char* buffer, float* scale) {
  // "scale" first: the search for it is the cheapest way to rule out a
  // line; the scan runs only on the few lines left.
  ScannedFloats numbers{};
  if (LineContains(line, kFindScale) &&
      ScanFloats(InBuffer(line, buffer), kPSScanTranslateScale, 3, &numbers) >= 3 &&
      LineContains(line, kFindTranslate)) {
    *scale = numbers[2];
  }
  ScannedFloats rect{};
  if (!EndsWithBorderProc(line) || ScanFloats(InBuffer(line, buffer), kPSScanBorder, 4, &rect) != 4 ||
      rect[2] == 0 || rect[3] == 0) {
    return line;
  }
  // All in single precision, as the page description's numbers are.
  float g = 1.0f / *scale;
  rect[0] = rect[0] + g;
  rect[1] = rect[1] + g;
  rect[2] = rect[2] - 2.0f * g;
  rect[3] = rect[3] - 2.0f * g;
  // Four numbers of at most kFixed2Size bytes and the tail fit the line
  // buffer whatever the numbers.
  static_assert(4 * (kFixed2Size + 1) + kPSBorderLineEnd.size() < kLineBufferSize);
  return WriteBorderLine(rect, buffer);
}

static std::string CollateBlock(int32_t copies) {
  return std::string(kPSCollateBegin) + std::to_string(copies) + std::string(kPSCollateEnd);
}

void PassThrough(InputStream& in, OutputStream& out, const PassThroughSettings& settings) {
  const std::string collate = settings.collated_copies ? CollateBlock(*settings.collated_copies) : std::string();
  float scale = 1.0f;
  bool end_comment = false;
  char buffer[kLineBufferSize];
  for (;;) {
    std::string_view line = in.NextLine(buffer, kLineBufferSize - 1);
    if (line.empty() || out.Failed()) {
      return;
    }
    if (!collate.empty() && LineContains(line, kFindNumCopies)) {
      out.Write(collate);
    }
    if (settings.border) {
      line = CorrectBorder(line, buffer, &scale);
    }
    if (line == kPSEndComment) {
      end_comment = true;
    }
    // A lone Ctrl-D after "%%EOF" (its text, up to a NUL, is that one byte)
    // is the PostScript end-of-job byte; inside a PJL job the UEL ends the
    // job instead, so it is dropped.
    if (end_comment && line[0] == kCtrlD && (line.size() == 1 || line[1] == '\0')) {
      continue;
    }
    out.Write(line.data(), line.size());
  }
}

}  // namespace tarnfilter
