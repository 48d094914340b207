#include "filter/pass_through.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "filter/constants.h"
#include "filter/job_options.h"
#include "filter/str2num.h"

namespace tarnfilter {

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

bool LineContains(const char* line, std::size_t length, std::string_view needle) {
  const void* hit = memmem(line, length, needle.data(), needle.size());
  // The needle has no NUL, so a hit is in the text unless a NUL comes before.
  return hit != nullptr && std::memchr(line, '\0', static_cast<std::size_t>(static_cast<const char*>(hit) - line)) == nullptr;
}

// Whether the line's text ends with "ESPrs" right before its line end. CR
// and LF only ever stand at the end of a line, so "ESPrs" followed by CR or
// LF can be nowhere else.
static bool EndsWithBorderProc(const char* line, std::size_t length) {
  std::size_t data = length;
  if (data > 0 && line[data - 1] == '\n') {
    --data;
  }
  if (data > 0 && line[data - 1] == '\r') {
    --data;
  }
  if (data == length || data < kPSBorderProc.size()) {
    return false;
  }
  std::size_t at = data - kPSBorderProc.size();
  return std::memcmp(line + at, kPSBorderProc.data(), kPSBorderProc.size()) == 0 &&
         std::memchr(line, '\0', at) == nullptr;
}

void CorrectBorder(char* line, std::size_t* length, float* scale) {
  if (LineContains(line, *length, kPSTranslate) && LineContains(line, *length, kPSScale)) {
    float tx = 0, ty = 0, sx = 0, sy = 0;
    if (std::sscanf(line, kPSScanTranslateScale, &tx, &ty, &sx, &sy) >= 3) {
      *scale = sx;
    }
  }
  if (!EndsWithBorderProc(line, *length)) {
    return;
  }
  float x = 0, y = 0, w = 0, h = 0;
  if (std::sscanf(line, kPSScanBorder, &x, &y, &w, &h) != 4 || w == 0 || h == 0) {
    return;
  }
  // All in single precision, as the page description's numbers are.
  float g = 1.0f / *scale;
  x = x + g;
  y = y + g;
  w = w - 2.0f * g;
  h = h - 2.0f * g;
  // Four floats in "%.2f" take at most 4 * 48 bytes: the line buffer holds
  // the new text whatever the numbers.
  int written = std::snprintf(line, kLineBufferSize, kPSPrintBorder, static_cast<double>(x),
                              static_cast<double>(y), static_cast<double>(w), static_cast<double>(h));
  *length = static_cast<std::size_t>(written);
}

static std::string CollateBlock(int32_t copies) {
  return std::string(kPSCollateBegin) + std::to_string(copies) + std::string(kPSCollateEnd);
}

void PassThrough(InputStream& in, OutputStream& out, const PassThroughSettings& settings) {
  const std::string collate = settings.collated_copies ? CollateBlock(*settings.collated_copies) : std::string();
  float scale = 1.0f;
  bool end_comment = false;
  char line[kLineBufferSize];
  for (;;) {
    std::size_t length = sizeof line;
    if (out.Failed() || psgets(line, &length, in) == nullptr) {
      return;
    }
    if (!collate.empty() && LineContains(line, length, kPSNumCopiesComment)) {
      out.Write(collate);
    }
    if (settings.border) {
      CorrectBorder(line, &length, &scale);
    }
    if (length == kPSEndComment.size() && std::memcmp(line, kPSEndComment.data(), length) == 0) {
      end_comment = true;
    }
    // A lone Ctrl-D after "%%EOF" is the PostScript end-of-job byte; inside
    // a PJL job the UEL ends the job instead, so it is dropped.
    if (end_comment && line[0] == kCtrlD && line[1] == '\0') {
      continue;
    }
    out.Write(line, length);
  }
}

}  // namespace tarnfilter
