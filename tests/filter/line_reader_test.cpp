// psgets: the line contract, over block reads that cut the input anywhere;
// and the backward search for a line end.
#include "tarnfilter/LineReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FilterTestSupport.h"

namespace filtertest {
namespace {

using namespace tarnfilter;

using namespace std::string_literals;

// All lines psgets gives for input, with a buffer of `size` bytes, reading
// the source `piece` bytes at a time. Checks the NUL after every line and
// that the stream stays at its end.
std::vector<std::string> ReadAllLines(const std::string& input, std::size_t size, std::size_t piece) {
  // The source and the stream are made afresh here, so each call reads the input from its
  // beginning.
  TrickleSource source(input, piece);
  InputStream stream(source, nullptr);
  // One byte more than psgets is told of: EXPECT_LT below does not stop the test, so
  // buffer[length] must stay inside the vector even if length comes back equal to size. The 'X'
  // fill shows that the first NUL was really written.
  std::vector<char> buffer(size + 1, 'X');
  std::vector<std::string> lines;
  for (;;) {
    // length goes in as the buffer's capacity and comes back as the line's length, so it is set
    // anew for every call.
    std::size_t length = size;
    char* line = psgets(buffer.data(), &length, stream);
    if (line == nullptr) {
      EXPECT_EQ(length, 0u);
      break;
    }
    EXPECT_EQ(line, buffer.data());
    EXPECT_LT(length, size);
    EXPECT_EQ(buffer[length], '\0');
    // The explicit length keeps NUL bytes that belong to the line.
    lines.emplace_back(line, length);
  }
  std::size_t length = size;
  EXPECT_EQ(psgets(buffer.data(), &length, stream), nullptr) << "the end stays the end";
  return lines;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct LineCase {
  const char* name;
  std::string input;
  std::size_t size;
  std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// One byte of the buffer goes to the NUL, so size 1024 holds 1023 bytes of data. After 1022 bytes
// the CR takes the last place and its LF comes as a line of its own.
const std::string k1022(1022, 'a');
const std::string k1023(1023, 'b');

// LF, CR and CR LF each end a line, and a full buffer cuts one: 2500 bytes and an LF come as 1023,
// 1023 and 454 + 1. With size 1 only the NUL fits, so no line comes at all.
const LineCase kLineCases[] = {
    {"Empty", "", 1024, {}},
    {"LfLines", "a\nbc\n\n", 1024, {"a\n", "bc\n", "\n"}},
    {"CrLfLines", "a\r\nb\r\n", 1024, {"a\r\n", "b\r\n"}},
    {"CrAlone", "a\rb\rc", 1024, {"a\r", "b\r", "c"}},
    {"CrCrLf", "\r\r\n", 1024, {"\r", "\r\n"}},
    {"LfCr", "a\n\rb", 1024, {"a\n", "\r", "b"}},
    {"CrAtEnd", "abc\r", 1024, {"abc\r"}},
    {"NoLineEnd", "%!PS", 1024, {"%!PS"}},
    {"NulBytesAreData", "a\0b\n\0\n"s, 1024, {"a\0b\n"s, "\0\n"s}},
    {"FullLineThenLf", k1023 + "\n", 1024, {k1023, "\n"}},
    {"CrLfOneShortOfCapacity", k1022 + "\r\nz", 1024, {k1022 + "\r", "\n", "z"}},
    {"CrLfTwoShortOfCapacity", k1022.substr(1) + "\r\n", 1024, {k1022.substr(1) + "\r\n"}},
    {"LongLineInPieces",
     std::string(2500, 'c') + "\n",
     1024,
     {std::string(1023, 'c'), std::string(1023, 'c'), std::string(454, 'c') + "\n"}},
    {"SmallBuffer", "abcdef\r\n", 4, {"abc", "def", "\r\n"}},
    {"SmallBufferCrLfSplit", "ab\r\n", 4, {"ab\r", "\n"}},
    {"NoRoomForData", "abc\n", 1, {}},
};

class PsgetsTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PsgetsTest, GivesTheLines) {
  const LineCase& c = GetParam();
  EXPECT_EQ(ReadAllLines(c.input, c.size, 1 << 20), c.lines);
}

TEST_P(PsgetsTest, SameLinesWhenReadsCutTheInputAnywhere) {
  const LineCase& c = GetParam();
  // Small pieces part a CR from its LF: "a\r\nb\r\n" in twos arrives as "a\r", "\nb", "\r\n", and
  // must still give two lines.
  for (std::size_t piece : {1u, 2u, 3u, 7u}) {
    EXPECT_EQ(ReadAllLines(c.input, c.size, piece), c.lines) << "piece " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(FilterLineReader, PsgetsTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterLineReader, ZeroSizeBufferGivesNothing) {
  std::string input = "abc\n";
  TrickleSource source(input, 16);
  InputStream stream(source, nullptr);
  // With no room even for the NUL, the result is null although input is waiting.
  char buffer[1];
  std::size_t length = 0;
  EXPECT_EQ(psgets(buffer, &length, stream), nullptr);
  EXPECT_EQ(length, 0u);
}

TEST(FilterLineReader, FlushesTheOutputBeforeWaitingForInput) {
  std::string input = "a\nb\n";
  // Two bytes a read are exactly "a\n", so the second line needs a second read.
  TrickleSource source(input, 2);
  StringSink sink;
  OutputStream out(sink);
  InputStream stream(source, &out);
  char line[8];
  std::size_t length = sizeof line;
  ASSERT_NE(psgets(line, &length, stream), nullptr);
  out.Write(line, length);
  EXPECT_EQ(sink.str(), "");
  // The first call left 2 here, which would leave room for just one byte of data.
  length = sizeof line;
  ASSERT_NE(psgets(line, &length, stream), nullptr);
  EXPECT_EQ(sink.str(), "a\n") << "the first line left before the second read";
}

TEST(FilterLineReader, BlockReadingMatchesByteAtATimeReading) {
  // The fixed seed repeats the same rounds in every run with the same standard library.
  std::mt19937 random(20240611);
  // NUL would end a C string early, and '\xff' equals EOF where char is signed; both must pass as
  // data.
  const char alphabet[] = {'\r', '\n', '\0', 'a', 'b', '%', '\x04', '\xff'};
  for (int round = 0; round < 300; ++round) {
    // Up to 200 KiB, so that blocks of the reader end inside lines too.
    std::size_t length = std::uniform_int_distribution<std::size_t>(0, round % 10 == 0 ? 200000 : 3000)(random);
    // Some rounds make long runs without a line end.
    int line_bytes = std::uniform_int_distribution<int>(2, round % 3 == 0 ? 2000 : 40)(random);
    std::string input;
    for (std::size_t k = 0; k < length; ++k) {
      bool line_end = std::uniform_int_distribution<int>(0, line_bytes)(random) == 0;
      input += line_end ? alphabet[random() % 3] : alphabet[random() % sizeof alphabet];
    }
    // Size 2 is the smallest that holds a byte of data beside the NUL.
    std::size_t size = round % 4 == 0 ? std::uniform_int_distribution<std::size_t>(2, 64)(random) : 1024;
    std::size_t piece = std::uniform_int_distribution<std::size_t>(1, 70000)(random);
    ASSERT_EQ(ReadAllLines(input, size, piece), ReferenceLines(input, size))
        << "round " << round << " size " << size << " piece " << piece;
  }
}

// The last LF or CR of a range, near its end or thousands of bytes back,
// with LF, CR or both ending the lines, against a byte-at-a-time search.
// Each range lies in memory of its own, so that a read outside it shows
// under the sanitizers.
TEST(FilterLineEnds, LastLineEndSameAsByteAtATime) {
  std::mt19937 random(191219);
  const char ends[][2] = {{'\n', '\n'}, {'\r', '\r'}, {'\r', '\n'}};
  for (int round = 0; round < 3000; ++round) {
    const std::size_t size = std::uniform_int_distribution<std::size_t>(0, round % 10 == 0 ? 20000 : 300)(random);
    const int rate = std::uniform_int_distribution<int>(1, 9000)(random);
    const char* end_bytes = ends[round % 3];
    auto range = std::make_unique<char[]>(size);
    for (std::size_t i = 0; i < size; ++i) {
      range[i] = std::uniform_int_distribution<int>(0, rate)(random) == 0 ? end_bytes[random() % 2] : 'x';
    }
    const char* expected = nullptr;
    for (std::size_t i = 0; i < size; ++i) {
      expected = range[i] == '\n' || range[i] == '\r' ? range.get() + i : expected;
    }
    ASSERT_EQ(LastLineEnd(range.get(), range.get() + size), expected) << "round " << round << " size " << size;
  }
}

}  // namespace
}  // namespace filtertest
