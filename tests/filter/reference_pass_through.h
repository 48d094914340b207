// The pass-through as the rules read, for the tests and the differential
// fuzzer to hold the filter's fast paths against: lines as psgets gives
// them, read one byte at a time, and the rewrites done with the C
// library's own strstr, sscanf and printf on each line's text.
#pragma once

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "filter_test_support.h"
#include "tarnfilter/Constants.h"
#include "tarnfilter/PassThrough.h"

namespace tarnfilter::testing {

// What the pass-through writes for lines, the lines it reads.
inline std::string ReferencePassThrough(std::span<const std::string> lines, const PassThroughSettings& settings) {
  std::string out;
  float scale = 1.0f;
  bool end_comment = false;
  for (const std::string& line : lines) {
    const char* text = line.c_str();  // up to the first NUL
    if (settings.collated_copies && std::strstr(text, "%RBINumCopies:") != nullptr) {
      out += "%!\n%Set collate copies = copy:\n<< /CollatedCopies " + std::to_string(*settings.collated_copies) +
             " >> setuserparams\n%EndUserSetup\n";
    }
    std::string written = line;
    float n[4];
    if (settings.border && std::strstr(text, "translate") != nullptr && std::strstr(text, "scale") != nullptr &&
        std::sscanf(text, "%f %f translate %f %f scale", &n[0], &n[1], &n[2], &n[3]) >= 3) {
      scale = n[2];
    }
    if (settings.border && (std::strstr(text, "ESPrs\n") != nullptr || std::strstr(text, "ESPrs\r") != nullptr) &&
        std::sscanf(text, "%f %f %f %f ESPrs", &n[0], &n[1], &n[2], &n[3]) == 4 && n[2] != 0 && n[3] != 0) {
      float g = 1.0f / scale;
      char rect[256];
      std::snprintf(rect, sizeof rect, "%.2f %.2f %.2f %.2f ESPrs\r\n", static_cast<double>(n[0] + g),
                    static_cast<double>(n[1] + g), static_cast<double>(n[2] - 2.0f * g),
                    static_cast<double>(n[3] - 2.0f * g));
      written = rect;
    }
    if (written == "%%EOF\n") {
      end_comment = true;
    } else if (end_comment && std::strcmp(text, "\x04") == 0) {
      continue;
    }
    out += written;
  }
  return out;
}

// The same for all of input.
inline std::string ReferencePassThrough(const std::string& input, const PassThroughSettings& settings) {
  return ReferencePassThrough(ReferenceLines(input, kLineBufferSize), settings);
}

}  // namespace tarnfilter::testing
