// The pipe limit for the filter's own input and output: standard input to
// standard output in the filter's block size, through the filter's pipe
// sizes and its cancel-aware reads, with no work on the bytes. Against
// this, the filter's throughput shows the cost of the work alone.
#include <signal.h>

#include <csignal>
#include <memory>
#include <span>

#include "tarnfilter/ByteIO.h"
#include "tarnfilter/LineReader.h"

int main() {
  tarnfilter::EnlargePipe(0);
  tarnfilter::EnlargePipe(1);
  static const volatile std::sig_atomic_t never = 0;
  tarnfilter::StopSignal stop{.requested = &never, .wait_mask = {}};
  sigprocmask(SIG_SETMASK, nullptr, &stop.wait_mask);
  tarnfilter::FdSource in(0, &stop);
  tarnfilter::FdSink out(1);
  constexpr std::size_t kBlock = tarnfilter::InputStream::kBlockSize;
  auto block = std::make_unique<char[]>(kBlock);
  for (;;) {
    std::size_t n = in.Read(std::span<char>(block.get(), kBlock));
    if (n == 0) {
      return 0;
    }
    if (!out.Write(std::span<const char>(block.get(), n))) {
      return 1;
    }
  }
}
