// The whole filter path: the first line of the fuzz input is the options
// string (argument 5), the rest is the job. The job is run twice, handed
// over at once and in small pieces of varying size; the two streams must be
// the same byte for byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "filter/byte_io.h"
#include "filter/job_options.h"
#include "filter/tarnfilter.h"

namespace {

// Reads of 1 to 64 bytes, the sizes taken from the job's own bytes.
class PieceSource final : public tarnfilter::ByteSource {
 public:
  explicit PieceSource(std::span<const char> data) : data_(data), rest_(data) {}
  std::size_t Read(std::span<char> buffer) override {
    std::size_t most = 1 + static_cast<unsigned char>(data_[reads_++ % data_.size()]) % 64;
    std::size_t n = std::min({buffer.size(), rest_.size(), most});
    std::memcpy(buffer.data(), rest_.data(), n);
    rest_ = rest_.subspan(n);
    return n;
  }

 private:
  std::span<const char> data_;
  std::span<const char> rest_;
  std::size_t reads_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* split = std::memchr(bytes, '\n', size);
  std::size_t options_size =
      split != nullptr ? static_cast<std::size_t>(static_cast<const char*>(split) - bytes) : size;
  // Argument strings end at their first NUL, as a real argument would.
  std::string options(bytes, strnlen(bytes, options_size));
  std::size_t job_start = split != nullptr ? options_size + 1 : size;
  const std::span<const char> job(bytes + job_start, size - job_start);
  tarnfilter::JobOptions parsed(options.c_str());
  tarnfilter::NullSink log;
  tarnfilter::MemorySource at_once(job);
  tarnfilter::StringSink whole;
  tarnfilter::FilterJob(at_once, whole, log, parsed.count(), parsed.options());
  if (job.empty()) {
    return 0;
  }
  PieceSource in_pieces(job);
  tarnfilter::StringSink pieces;
  tarnfilter::FilterJob(in_pieces, pieces, log, parsed.count(), parsed.options());
  if (pieces.str() != whole.str()) {
    std::abort();
  }
  return 0;
}
