// Helpers shared by the filter's tests: the fixture PPD, a source that
// hands its bytes out in small pieces, pipes, the line contract read one
// byte at a time (from the test support), and running the filter in process.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qxtest/FilterReference.h"
#include "tarnfilter/ByteIO.h"
#include "tarnfilter/TarnFilter.h"

namespace filtertest {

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
// The header's lines after the job's own, with no options for them.
inline const std::string kDefaultLines = kDeleteLine + kImageDefaultLines;
// The header with no options at all.
inline const std::string kDefaultHeader = kCodeSetLine + kDefaultLines;

// Hands out at most `piece` bytes per read, so that lines and CR LF pairs
// fall across reads. With a seed, each read hands out a random count from
// 1 to `piece`, so that the reader's block ends anywhere, with whatever an
// earlier read left behind it.
class TrickleSource final : public tarnfilter::ByteSource {
 public:
  TrickleSource(std::string_view data, std::size_t piece) : rest_(data), piece_(piece) {}
  TrickleSource(std::string_view data, std::size_t piece, uint32_t seed)
      : rest_(data), piece_(piece), random_(seed), jitter_(true) {}
  std::size_t Read(std::span<char> buffer) override {
    std::size_t most = jitter_ ? 1 + random_() % piece_ : piece_;
    std::size_t n = std::min({buffer.size(), rest_.size(), most});
    std::memcpy(buffer.data(), rest_.data(), n);
    rest_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view rest_;
  std::size_t piece_;
  std::mt19937 random_;
  bool jitter_ = false;
};

// Both ends of a pipe, -1 once closed.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
};

inline void CloseFd(int* fd) {
  if (*fd >= 0) {
    close(*fd);
    *fd = -1;
  }
}

// Everything fd gives until its end.
inline std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// The line contract of psgets read one byte at a time, the way it is
// written down: what the block reader must give.
using qxtest::ReferenceLines;

struct FilterRun {
  std::string output;
  std::string log;
  int32_t status;
};

// Runs the filter's main flow in process, as `tarnfilter 1 user title 1
// options` with the job on standard input, for the job's locale and the
// queue's name (null: unset).
inline FilterRun RunFilter(std::string_view job, const char* options, const char* ppd = kFixturePPD.c_str(),
                           const char* locale = nullptr, const char* queue = nullptr) {
  tarnfilter::MemorySource input(std::span<const char>(job.data(), job.size()));
  tarnfilter::StringSink output;
  tarnfilter::StringSink log;
  std::vector<const char*> args = {"tarnfilter", "1", "user", "title", "1", options};
  tarnfilter::FilterEnvironment env{.ppd_path = ppd,
                                    .standard_input = &input,
                                    .standard_output = &output,
                                    .standard_error = &log,
                                    .stop = nullptr,
                                    .locale = locale,
                                    .queue = queue};
  int32_t status = tarnfilter::TarnFilterMain(args, env);
  return {output.str(), log.str(), status};
}

}  // namespace filtertest
