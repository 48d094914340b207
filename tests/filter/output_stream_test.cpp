// The printer stream: bytes copied and bytes written in place reach the
// sink in the order written, and nothing is read from the caller's memory
// after a flush.
#include "tarnfilter/OutputStream.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>

namespace filtertest {
namespace {

using namespace tarnfilter;

// Takes limit bytes, then refuses.
class RefusingSink final : public ByteSink {
 public:
  explicit RefusingSink(std::size_t limit) : limit_(limit) {}
  [[nodiscard]] bool Write(std::span<const char> data) override {
    if (bytes_.size() + data.size() > limit_) {
      return false;
    }
    bytes_.append(data.data(), data.size());
    return true;
  }
  const std::string& str() const { return bytes_; }

 private:
  std::size_t limit_;
  std::string bytes_;
};

TEST(FilterOutputStream, CopiesAndRunsInWrittenOrder) {
  std::mt19937 random(99);
  for (int round = 0; round < 100; ++round) {
    // The caller's memory: runs are taken from it, and it is overwritten
    // after every flush, as the reader's block is by the next read.
    std::string memory(std::uniform_int_distribution<std::size_t>(1, 400000)(random), '\0');
    for (char& c : memory) {
      c = static_cast<char>('a' + random() % 26);
    }
    StringSink sink;
    OutputStream out(sink);
    std::string expected;
    std::size_t at = 0;
    std::size_t lent = 0;  // where the runs since the last flush begin
    for (int step = 0; step < 200; ++step) {
      // Flushes are rare, so that the stream's buffer fills up too.
      switch (random() % 8) {
        case 0:
        case 1: {
          // Small, or larger than the stream's buffer.
          const std::size_t sizes[] = {1, 5, 3000, 10000, 70000};
          std::string piece(sizes[random() % std::size(sizes)], static_cast<char>('0' + step % 10));
          out.Write(piece);
          expected += piece;
          break;
        }
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: {
          // Runs short and long, mostly right after the last one.
          std::size_t gap = random() % 3 == 0 ? random() % 100 : 0;
          std::size_t size = random() % 2 == 0 ? random() % 40 : random() % 30000;
          if (at + gap + size <= memory.size()) {
            at += gap;
            out.WriteInPlace(std::string_view(memory).substr(at, size));
            expected.append(memory, at, size);
            at += size;
          }
          break;
        }
        default:
          out.Flush();
          ASSERT_EQ(sink.str(), expected) << "round " << round << " step " << step;
          for (; lent < at; ++lent) {
            memory[lent] = static_cast<char>(memory[lent] == 'z' ? 'a' : memory[lent] + 1);
          }
          break;
      }
    }
    out.Flush();
    ASSERT_EQ(sink.str(), expected) << "round " << round;
  }
}

// A short run, when something follows it, is copied into the buffer, but
// only into the room left there.
TEST(FilterOutputStream, ShortRunBeyondTheRoomLeft) {
  const std::string memory(1000, 'r');
  const std::string head(OutputStream::kBufferSize - 100, 'h');
  StringSink sink;
  OutputStream out(sink);
  out.Write(head);
  out.WriteInPlace(memory);
  out.Write("end\n");
  out.Flush();
  EXPECT_EQ(sink.str(), head + memory + "end\n");
}

// More pieces than one gather write takes, between two flushes: runs long
// enough to stay pieces, apart in memory, with copied bytes between them.
TEST(FilterOutputStream, MorePiecesThanOneGatherTakes) {
  std::string memory(4 * OutputStream::kMaxPieces * (OutputStream::kCopyRunBelow + 1), '\0');
  for (std::size_t i = 0; i < memory.size(); ++i) {
    memory[i] = static_cast<char>('a' + i % 23);
  }
  StringSink sink;
  OutputStream out(sink);
  std::string expected;
  for (std::size_t at = 0; at + OutputStream::kCopyRunBelow < memory.size(); at += OutputStream::kCopyRunBelow + 1) {
    out.WriteInPlace(std::string_view(memory).substr(at, OutputStream::kCopyRunBelow));
    out.Write("#");
    expected += memory.substr(at, OutputStream::kCopyRunBelow) + "#";
  }
  out.Flush();
  EXPECT_EQ(sink.str(), expected);
}

TEST(FilterOutputStream, DropsEverythingAfterTheSinkRefuses) {
  const std::string memory(100000, 'm');
  RefusingSink sink(10);
  OutputStream out(sink);
  out.Write("head\n");
  out.Flush();
  out.WriteInPlace(std::string_view(memory).substr(0, 50000));
  out.Write("tail\n");
  out.Flush();
  EXPECT_TRUE(out.Failed());
  out.WriteInPlace(std::string_view(memory).substr(0, 3));
  out.Write("more\n");
  out.Flush();
  EXPECT_EQ(sink.str(), "head\n");
}

}  // namespace
}  // namespace filtertest
