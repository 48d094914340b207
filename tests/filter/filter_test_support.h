// Helpers shared by the filter's tests: the fixture PPD, a source that
// hands its bytes out in small pieces, and running the filter in process.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filter/byte_io.h"
#include "filter/tarnfilter.h"

namespace tarnfilter::testing {

inline const std::string kFixturePPD = std::string(QX_SOURCE_DIR) + "/tests/filter/data/minimal.ppd";

// Expected stream pieces, written out here rather than taken from the
// filter's own constants.
inline const std::string kUEL = "\x1b%-12345X";
inline const std::string kEnterLine = "@PJL ENTER LANGUAGE = POSTSCRIPT\n";
inline const std::string kCodeSetLine = "@PJL SET STRINGCODESET = UTF8\n";
inline const std::string kDeleteLine = "@PJL SET LDUPLICATEHELDJOBS = DELETE\n";
inline const std::string kImageDefaultLines =
    "@PJL SET LCOLORCORRECTION = AUTO\n"
    "@PJL SET LIMAGEBRIGHTNESS = 0\n"
    "@PJL SET LIMAGECONTRAST = 0\n"
    "@PJL SET ECONOMODE = OFF\n";
// The header with no options at all.
inline const std::string kDefaultHeader = kCodeSetLine + kDeleteLine + kImageDefaultLines;

// Hands out at most `piece` bytes per read, so that lines and CR LF pairs
// fall across reads.
class TrickleSource final : public ByteSource {
 public:
  TrickleSource(std::string_view data, std::size_t piece) : rest_(data), piece_(piece) {}
  std::size_t Read(std::span<char> buffer) override {
    std::size_t n = std::min({buffer.size(), rest_.size(), piece_});
    std::memcpy(buffer.data(), rest_.data(), n);
    rest_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view rest_;
  std::size_t piece_;
};

struct FilterRun {
  std::string output;
  std::string log;
  int32_t status;
};

// Runs the filter's main flow in process, as `tarnfilter 1 user title 1
// options` with the job on standard input.
inline FilterRun RunFilter(std::string_view job, const char* options, const char* ppd = kFixturePPD.c_str()) {
  MemorySource input(std::span<const char>(job.data(), job.size()));
  StringSink output;
  StringSink log;
  std::vector<const char*> args = {"tarnfilter", "1", "user", "title", "1", options};
  FilterEnvironment env{.ppd_path = ppd, .standard_input = &input, .standard_output = &output,
                        .standard_error = &log, .stop = nullptr};
  int32_t status = TarnFilterMain(args, env);
  return {output.str(), log.str(), status};
}

}  // namespace tarnfilter::testing
