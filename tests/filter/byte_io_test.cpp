// The filter's descriptor ends: a gather write reaches a pipe whole and in
// order, and a pipe gets a larger buffer but never a smaller one.
#include "tarnfilter/ByteIO.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FilterTestSupport.h"

namespace filtertest {
namespace {

using namespace tarnfilter;

TEST(FilterByteIo, WriteGatheredSendsEveryPieceThroughAPipe) {
  // Pieces larger than the pipe holds, so that a write waits for the
  // reader and may stop inside a piece; empty ones; and more pieces than
  // one writev takes.
  std::vector<std::string> texts = {std::string(300000, 'a'), "", std::string(200000, 'b'), "c"};
  for (std::size_t i = 0; i < FdSink::kGatherBatch + 10; ++i) {
    texts.push_back(std::string(i % 7, static_cast<char>('d' + i % 20)));
  }
  texts.push_back(std::string(100000, 'z'));
  std::vector<std::span<const char>> pieces(texts.begin(), texts.end());
  std::string expected;
  for (const std::string& text : texts) {
    expected += text;
  }
  Pipe p;
  std::string got;
  std::thread reader([&] { got = ReadAll(p.read); });
  FdSink sink(p.write);
  EXPECT_TRUE(sink.WriteGathered(pieces));
  EXPECT_TRUE(sink.WriteGathered({}));
  CloseFd(&p.write);
  reader.join();
  CloseFd(&p.read);
  EXPECT_EQ(got, expected);
}

TEST(FilterByteIo, EnlargePipeOnlyEverGrowsAPipe) {
  int limit = 0;
  std::ifstream("/proc/sys/fs/pipe-max-size") >> limit;
  if (limit < 2 * kPipeSize) {
    GTEST_SKIP() << "this system allows pipes of at most " << limit << " bytes";
  }
  Pipe small;
  EnlargePipe(small.write);
  EXPECT_EQ(fcntl(small.read, F_GETPIPE_SZ), kPipeSize);
  Pipe large;
  ASSERT_EQ(fcntl(large.write, F_SETPIPE_SZ, 2 * kPipeSize), 2 * kPipeSize);
  EnlargePipe(large.read);
  EXPECT_EQ(fcntl(large.read, F_GETPIPE_SZ), 2 * kPipeSize);
  for (Pipe* p : {&small, &large}) {
    CloseFd(&p->read);
    CloseFd(&p->write);
  }
}

}  // namespace
}  // namespace filtertest
