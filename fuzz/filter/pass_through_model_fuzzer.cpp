// The pass-through against its rules read one byte at a time (the
// reference of the test support, which the filter's tests use too): the filter finds the few lines that a rewrite
// may change by a vector search over its input blocks and passes the runs
// between them on unread, so every byte it skips must be one the reference
// passes unchanged too.
//
// Input: a byte of settings (bit 0 border, bit 1 collated copies, the
// count from the high bits), a byte of how many lines to read before the
// pass-through (as the first line and the job's own PJL prelude are), a
// byte that picks the read sizes, then the job. In the job, the byte 0xFE
// followed by a count n and a byte b stands for b repeated 16 * (n + 1)
// times, so that short inputs make the long lines and the runs across
// blocks that the search must handle.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "qxtest/FilterReference.h"
#include "tarnfilter/ByteIO.h"
#include "tarnfilter/Constants.h"
#include "tarnfilter/LineReader.h"
#include "tarnfilter/OutputStream.h"
#include "tarnfilter/PassThrough.h"

namespace {

constexpr char kRepeat = '\xFE';

std::string Expand(std::span<const char> bytes) {
  std::string job;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == kRepeat && i + 2 < bytes.size()) {
      job.append(16 * (1 + static_cast<std::size_t>(static_cast<unsigned char>(bytes[i + 1]))), bytes[i + 2]);
      i += 2;
    } else {
      job += bytes[i];
    }
  }
  return job;
}

// Reads of sizes that cycle through the job's own bytes: from 1 byte up to
// whole blocks, so that the blocks end anywhere.
class CuttingSource final : public tarnfilter::ByteSource {
 public:
  CuttingSource(std::string_view data, unsigned char pick) : data_(data), rest_(data), pick_(pick) {}
  std::size_t Read(std::span<char> buffer) override {
    std::size_t most = buffer.size();
    if (pick_ % 4 != 0 && !data_.empty()) {
      const auto b = static_cast<unsigned char>(data_[(reads_++ * 7 + pick_) % data_.size()]);
      most = pick_ % 4 == 1 ? 1 + b % 8 : pick_ % 4 == 2 ? 1 + b * 4 : 1 + b * 257;
    }
    const std::size_t n = std::min({buffer.size(), rest_.size(), most});
    std::memcpy(buffer.data(), rest_.data(), n);
    rest_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view data_;
  std::string_view rest_;
  unsigned char pick_;
  std::size_t reads_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) {
    return 0;
  }
  tarnfilter::PassThroughSettings settings;
  settings.border = (data[0] & 1) != 0;
  if ((data[0] & 2) != 0) {
    settings.collated_copies = 2 + (data[0] >> 2);
  }
  const std::size_t lines_before = data[1] % 4;
  const std::string job = Expand(std::span<const char>(reinterpret_cast<const char*>(data) + 3, size - 3));

  CuttingSource source(job, data[2]);
  tarnfilter::StringSink sink;
  tarnfilter::OutputStream out(sink);
  tarnfilter::InputStream in(source, &out);
  char line[tarnfilter::kLineBufferSize];
  for (std::size_t k = 0; k < lines_before; ++k) {
    std::size_t length = sizeof line;
    if (tarnfilter::psgets(line, &length, in) != nullptr) {
      out.Write(line, length);
    }
  }
  tarnfilter::PassThrough(in, out, settings);
  out.Flush();

  const std::vector<std::string> lines = qxtest::ReferenceLines(job, tarnfilter::kLineBufferSize);
  const std::size_t copied = std::min(lines_before, lines.size());
  std::string expected;
  for (std::size_t k = 0; k < copied; ++k) {
    expected += lines[k];
  }
  expected += qxtest::ReferencePassThrough(std::span(lines).subspan(copied), settings.border, settings.collated_copies);
  if (sink.str() != expected) {
    std::abort();
  }
  return 0;
}
