// The filter's line contract and pass-through as their rules read, one
// byte at a time, for the filter's tests and its differential fuzzer to
// hold the block reader and the pass-through's fast paths against. Only the
// C library: lines as psgets gives them, and the rewrites done with strstr,
// sscanf and printf on each line's text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qxtest {

// What sscanf gives for text with format, a format of up to four "%f"
// conversions, storing into values.
inline int LibraryScan(const char* text, const char* format, std::array<float, 4>* values) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return std::sscanf(text, format, &(*values)[0], &(*values)[1], &(*values)[2], &(*values)[3]);
#pragma GCC diagnostic pop
}

// What printf's "%.2f" writes for value.
inline std::string PrintfFixed2(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// The lines psgets gives for in with a buffer of size bytes.
inline std::vector<std::string> ReferenceLines(const std::string& in, std::size_t size) {
  std::vector<std::string> lines;
  const std::size_t capacity = size - 1;
  std::size_t i = 0;
  for (;;) {
    std::string line;
    while (line.size() < capacity && i < in.size()) {
      char c = in[i++];
      line += c;
      if (c == '\n') {
        break;
      }
      if (c == '\r') {
        if (i < in.size() && in[i] == '\n' && line.size() < capacity) {
          line += in[i++];
        }
        break;
      }
    }
    if (line.empty()) {
      return lines;
    }
    lines.push_back(line);
  }
}

// What the pass-through writes for lines, the lines it reads, with the
// border correction on or off and the collated copies' count, if any.
inline std::string ReferencePassThrough(std::span<const std::string> lines, bool border,
                                        std::optional<int> collated_copies) {
  std::string out;
  float scale = 1.0f;
  bool end_comment = false;
  for (const std::string& line : lines) {
    const char* text = line.c_str();  // up to the first NUL
    if (collated_copies && std::strstr(text, "%RBINumCopies:") != nullptr) {
      out += "%!\n%Set collate copies = copy:\n<< /CollatedCopies " + std::to_string(*collated_copies) +
             " >> setuserparams\n%EndUserSetup\n";
    }
    std::string written = line;
    float n[4];
    if (border && std::strstr(text, "translate") != nullptr && std::strstr(text, "scale") != nullptr &&
        std::sscanf(text, "%f %f translate %f %f scale", &n[0], &n[1], &n[2], &n[3]) >= 3) {
      scale = n[2];
    }
    if (border && (std::strstr(text, "ESPrs\n") != nullptr || std::strstr(text, "ESPrs\r") != nullptr) &&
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

}  // namespace qxtest
