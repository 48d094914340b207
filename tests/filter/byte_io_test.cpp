// The filter's descriptor ends: a gather write reaches a pipe whole and in
// order, and a pipe gets the larger buffer.
#include "filter/byte_io.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "filter_test_support.h"

namespace tarnfilter {
namespace {

TEST(FilterByteIo, WriteBothSendsBothPiecesThroughAPipe) {
  // Each piece more than the pipe holds, so the write waits for the reader.
  const std::string first(300000, 'a');
  const std::string second(200000, 'b');
  testing::Pipe p;
  std::string got;
  std::thread reader([&] { got = testing::ReadAll(p.read); });
  FdSink sink(p.write);
  EXPECT_TRUE(sink.WriteBoth(first, second));
  EXPECT_TRUE(sink.WriteBoth({}, std::string_view("c")));
  testing::CloseFd(&p.write);
  reader.join();
  testing::CloseFd(&p.read);
  EXPECT_EQ(got, first + second + "c");
}

TEST(FilterByteIo, EnlargePipeGivesAPipeTheLargerBuffer) {
  int limit = 0;
  std::ifstream("/proc/sys/fs/pipe-max-size") >> limit;
  if (limit < kPipeSize) {
    GTEST_SKIP() << "this system allows pipes of at most " << limit << " bytes";
  }
  testing::Pipe p;
  EnlargePipe(p.write);
  EXPECT_GE(fcntl(p.read, F_GETPIPE_SZ), kPipeSize);
  testing::CloseFd(&p.read);
  testing::CloseFd(&p.write);
}

}  // namespace
}  // namespace tarnfilter
