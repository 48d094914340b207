// The whole filter path: the first line of the fuzz input is the options
// string (argument 5), the rest is the job.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "filter/byte_io.h"
#include "filter/job_options.h"
#include "filter/tarnfilter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* split = std::memchr(bytes, '\n', size);
  std::size_t options_size = split != nullptr ? static_cast<std::size_t>(static_cast<const char*>(split) - bytes) : size;
  // Argument strings end at their first NUL, as a real argument would.
  std::string options(bytes, strnlen(bytes, options_size));
  std::size_t job_start = split != nullptr ? options_size + 1 : size;
  tarnfilter::JobOptions parsed(options.c_str());
  tarnfilter::MemorySource input(std::span<const char>(bytes + job_start, size - job_start));
  tarnfilter::NullSink output;
  tarnfilter::NullSink log;
  tarnfilter::FilterJob(input, output, log, parsed.count(), parsed.options());
  return 0;
}
