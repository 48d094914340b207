// The filter's descriptor ends: a gather write reaches a pipe whole and in
// order, and a pipe gets a larger buffer but never a smaller one.
#include "tarnfilter/ByteIO.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "FilterTestSupport.h"

namespace tarnfilter {
namespace {

TEST(FilterByteIo, WriteBothSendsBothPiecesThroughAPipe) {
  // Each piece more than the pipe holds, so the write waits for the reader.
  const std::string first(300000, 'a');
  const std::string second(200000, 'b');
  filtertest::Pipe p;
  std::string got;
  std::thread reader([&] { got = filtertest::ReadAll(p.read); });
  FdSink sink(p.write);
  EXPECT_TRUE(sink.WriteBoth(first, second));
  EXPECT_TRUE(sink.WriteBoth({}, std::string_view("c")));
  filtertest::CloseFd(&p.write);
  reader.join();
  filtertest::CloseFd(&p.read);
  EXPECT_EQ(got, first + second + "c");
}

TEST(FilterByteIo, EnlargePipeOnlyEverGrowsAPipe) {
  int limit = 0;
  std::ifstream("/proc/sys/fs/pipe-max-size") >> limit;
  if (limit < 2 * kPipeSize) {
    GTEST_SKIP() << "this system allows pipes of at most " << limit << " bytes";
  }
  filtertest::Pipe small;
  EnlargePipe(small.write);
  EXPECT_EQ(fcntl(small.read, F_GETPIPE_SZ), kPipeSize);
  filtertest::Pipe large;
  ASSERT_EQ(fcntl(large.write, F_SETPIPE_SZ, 2 * kPipeSize), 2 * kPipeSize);
  EnlargePipe(large.read);
  EXPECT_EQ(fcntl(large.read, F_GETPIPE_SZ), 2 * kPipeSize);
  for (filtertest::Pipe* p : {&small, &large}) {
    filtertest::CloseFd(&p->read);
    filtertest::CloseFd(&p->write);
  }
}

}  // namespace
}  // namespace tarnfilter
