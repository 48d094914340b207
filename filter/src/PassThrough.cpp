#include "tarnfilter/PassThrough.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "tarnfilter/Constants.h"
#include "tarnfilter/JobOptions.h"
#include "tarnfilter/LineSieve.h"
#include "tarnfilter/LineText.h"
#include "tarnfilter/PSNumbers.h"
#include "tarnfilter/Str2Num.h"

namespace tarnfilter {

namespace {
constexpr LineNeedle kFindNumCopies{kPSNumCopiesComment};
constexpr LineNeedle kFindScale{kPSScale};
constexpr LineNeedle kFindTranslate{kPSTranslate};

// The strings that a line must hold for a rewrite that looks inside it:
// the collated copies' comment and the border correction's "scale". The
// other tests look only at a line's length, first bytes or tail. Both
// strings hold an "s", which hexadecimal image data never does.
constexpr char kSieveAnchor = 's';
constexpr LineSieve kSieveCopies{kPSNumCopiesComment, kPSNumCopiesComment, kSieveAnchor};
constexpr LineSieve kSieveScale{kPSScale, kPSScale, kSieveAnchor};
constexpr LineSieve kSieveBoth{kPSNumCopiesComment, kPSScale, kSieveAnchor};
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

// A "translate ... scale" line sets the scale.
static void UpdateScale(std::string_view line, char* buffer, float* scale) {
  // "scale" first: the search for it is the cheapest way to rule out a
  // line; the scan runs only on the few lines left.
  ScannedFloats numbers{};
  if (LineContains(line, kFindScale) && ScanFloats(InBuffer(line, buffer), kPSScanTranslateScale, 3, &numbers) >= 3 &&
      LineContains(line, kFindTranslate)) {
    *scale = numbers[2];
  }
}

// A line that ends with "ESPrs", moved inward if it has the rectangle's
// four numbers; else as it is.
static std::string_view MoveBorderInward(std::string_view line, char* buffer, float scale) {
  ScannedFloats rect{};
  if (ScanFloats(InBuffer(line, buffer), kPSScanBorder, 4, &rect) != 4 || rect[2] == 0 || rect[3] == 0) {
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
  UpdateScale(line, buffer, scale);
  return EndsWithBorderProc(line) ? MoveBorderInward(line, buffer, *scale) : line;
}

static std::string CollateBlock(int32_t copies) {
  return std::string(kPSCollateBegin) + std::to_string(copies) + std::string(kPSCollateEnd);
}

// The sieve for the strings that the settings look for; null when none.
static const LineSieve* SieveFor(const PassThroughSettings& settings) {
  if (settings.collated_copies && settings.border) {
    return &kSieveBoth;
  }
  if (settings.collated_copies) {
    return &kSieveCopies;
  }
  return settings.border ? &kSieveScale : nullptr;
}

void PassThrough(InputStream& in, OutputStream& out, const PassThroughSettings& settings) {
  const std::string collate = settings.collated_copies ? CollateBlock(*settings.collated_copies) : std::string();
  const LineSieve* const sieve = SieveFor(settings);
  if (sieve != nullptr) {
    in.UseSieve(*sieve);
  }
  float scale = 1.0f;
  bool end_comment = false;
  char buffer[kLineBufferSize];
  // Lines that no rewrite can touch, told by their first byte, their tail
  // and the sieve: most lines of a job. "%%EOF" starts with "%", a lone
  // Ctrl-D with itself.
  auto plain = [&](std::string_view line) {
    return line[0] != kPSEndComment[0] && line[0] != kCtrlD && !(settings.border && EndsWithBorderProc(line)) &&
           !(sieve != nullptr && in.MayHold(line));
  };
  for (;;) {
    if (std::string_view run = in.PlainLines(kLineBufferSize - 1, plain); !run.empty()) {
      out.WriteInPlace(run);
    }
    std::string_view line = in.NextLine(buffer, kLineBufferSize - 1);
    if (line.empty() || out.Failed()) {
      return;
    }
    // A line copied into the buffer (one that the input's block cuts) is
    // rare enough to take the exact tests at once.
    const bool may_hold = sieve != nullptr && (line.data() == buffer || in.MayHold(line));
    if (may_hold && !collate.empty() && LineContains(line, kFindNumCopies)) {
      out.Write(collate);
    }
    if (settings.border && may_hold) {
      line = CorrectBorder(line, buffer, &scale);
    } else if (settings.border && EndsWithBorderProc(line)) {
      line = MoveBorderInward(line, buffer, scale);
    }
    if (line == kPSEndComment) {
      end_comment = true;
    } else if (end_comment && line[0] == kCtrlD && (line.size() == 1 || line[1] == '\0')) {
      // A lone Ctrl-D after "%%EOF" (its text, up to a NUL, is that one
      // byte) is the PostScript end-of-job byte; inside a PJL job the UEL
      // ends the job instead, so it is dropped.
      continue;
    }
    // Unchanged lines stay where they are until the input reads again,
    // which flushes the output first.
    if (line.data() != buffer) {
      out.WriteInPlace(line);
    } else {
      out.Write(line.data(), line.size());
    }
  }
}

}  // namespace tarnfilter
