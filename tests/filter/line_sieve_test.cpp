// The sieve's searches: the first anchor wherever it falls against the
// vector steps, from the start of the search to its end, for every count of
// anchors; and the last pair of bytes in a row, searched backward.
#include "tarnfilter/LineSieve.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace filtertest {
namespace {

using namespace tarnfilter;

// The first hit of the search over [from, end) of text, with the bytes
// after end that the search may read (they are the text's own when it has
// them). Checks that the step holds no hit at or after end.
std::size_t Find(const LineSieve& sieve, std::string text, std::size_t from, std::size_t end) {
  text.resize(std::max(text.size(), end + LineSieve::kReadPast), '.');
  const char* const data = text.data();
  const auto [base, bits] = sieve.Find(data + from, data + end);
  if (bits == 0) {
    EXPECT_EQ(base, data + end);
    return end;
  }
  EXPECT_EQ((base - data - static_cast<std::ptrdiff_t>(from)) % 64, 0) << "a step starts 64 bytes after another";
  EXPECT_LT(static_cast<std::size_t>(base - data) + (63 - static_cast<std::size_t>(__builtin_clzll(bits))), end);
  return static_cast<std::size_t>(base - data) + static_cast<std::size_t>(__builtin_ctzll(bits));
}

// The search one byte at a time, as its contract reads.
std::size_t ReferenceFind(std::string_view anchors, const std::string& text, std::size_t from, std::size_t end) {
  for (std::size_t i = from; i < end; ++i) {
    if (anchors.find(text[i]) != std::string_view::npos) {
      return i;
    }
  }
  return end;
}

struct SieveCase {
  const char* name;
  const char* anchors;
  std::string text;
  std::size_t from;
  std::size_t end;
  std::size_t found;
};

void PrintTo(const SieveCase& c, std::ostream* os) { *os << c.name; }

const std::string k63(63, 'x');

const SieveCase kSieveCases[] = {
    {"Nothing", "%", "0 0 moveto (page) show\n", 0, 23, 23},
    {"AnchorAtStart", "%", "%%EOF\n", 0, 6, 0},
    {"SecondAnchor", "%P", "10 20 ESPrs\n", 0, 12, 8},
    {"ThirdAnchor", "%P\x04", "abc\x04", 0, 4, 3},
    {"FirstOfSeveral", "%P", "x P %\n", 0, 6, 2},
    {"SearchStartsAtFrom", "%", "%%%\n", 1, 4, 1},
    {"AnchorAtEndIsOutside", "%", "xx%", 0, 2, 2},
    {"AcrossTheThirtyTwoByteHalf", "P", std::string(31, 'x') + "yP", 0, 40, 32},
    {"FirstByteOfSecondStep", "%", std::string(64, 'x') + "%", 0, 66, 64},
    {"InTheShortTail", "%", std::string(70, 'x') + "%", 0, 72, 70},
    {"HitsPastTheEndAreIgnored", "%", std::string(10, 'x') + "%%%", 0, 10, 10},
    {"NothingInALongRun", "%P", std::string(1000, 'E'), 0, 1000, 1000},
    {"EmptyRange", "%", "%", 0, 0, 0},
};

class LineSieveTest : public ::testing::TestWithParam<SieveCase> {};

TEST_P(LineSieveTest, FindsTheFirstCandidate) {
  const SieveCase& c = GetParam();
  const LineSieve sieve(c.anchors);
  EXPECT_EQ(Find(sieve, c.text, c.from, c.end), c.found);
}

INSTANTIATE_TEST_SUITE_P(FilterLineSieve, LineSieveTest, ::testing::ValuesIn(kSieveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterLineSieve, SameAsByteAtATimeAnywhereInTheInput) {
  std::mt19937 random(4711);
  const char alphabet[] = {'%', 'P', '\x04', 'x', '\n', '\0'};
  const char* const anchor_sets[] = {"%", "%P", "%P\x04", "%\x04"};
  for (int round = 0; round < 20000; ++round) {
    const std::string_view anchors = anchor_sets[round % std::size(anchor_sets)];
    std::string text(std::uniform_int_distribution<std::size_t>(1, 300)(random), 'x');
    // Few candidates in most rounds, so that the search goes a long way.
    const int rate = round % 2 == 0 ? 3 : 200;
    for (char& c : text) {
      c = std::uniform_int_distribution<int>(0, rate)(random) == 0 ? alphabet[random() % sizeof alphabet] : 'x';
    }
    std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
    std::size_t end = std::uniform_int_distribution<std::size_t>(from, text.size() - 1)(random);
    const LineSieve sieve(anchors);
    // The bytes past the end are the input's own, as in the reader's block.
    ASSERT_EQ(Find(sieve, text, from, end), ReferenceFind(anchors, text, from, end))
        << "round " << round << " from " << from << " end " << end;
  }
}

// The last "sl" in [from, to) of text, or npos.
std::size_t LastPairIn(const std::string& text, std::size_t from, std::size_t to) {
  const char* hit = LastPair(text.data() + from, text.data() + to, 's', 'l');
  return hit != nullptr ? static_cast<std::size_t>(hit - text.data()) : std::string::npos;
}

struct PairCase {
  const char* name;
  std::string text;
  std::size_t from;
  std::size_t to;
  std::size_t found;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

constexpr std::size_t kNone = std::string::npos;

const PairCase kPairCases[] = {
    {"Nothing", "0 0 moveto (page) show\n", 0, 23, kNone},
    {"Found", "36 36 translate\n", 0, 16, 10},
    {"TheLastOfSeveral", "sl sl sl x", 0, 10, 6},
    {"FirstByteAloneIsNotEnough", "show s s; ss\n", 0, 13, kNone},
    {"SecondByteAtTheEndIsOutside", "xxsl", 0, 3, kNone},
    {"FirstByteBeforeFromIsOutside", "slxx", 1, 4, kNone},
    {"BothInsideAtTheEdges", "sl", 0, 2, 0},
    {"AcrossTheVectorStep", std::string(31, 'x') + "sl" + std::string(33, 'x'), 0, 66, 31},
    {"JustBelowTheLastStep", "xsl" + std::string(64, 'x'), 0, 67, 1},
    {"InTheShortHead", "sl" + std::string(100, 'x'), 0, 102, 0},
    {"PastToIsIgnored", "sl" + std::string(40, 'x') + "sl", 0, 43, 0},
    {"EmptyRange", "sl", 1, 1, kNone},
};

class LastPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(LastPairTest, FindsTheLastPair) {
  const PairCase& c = GetParam();
  EXPECT_EQ(LastPairIn(c.text, c.from, c.to), c.found);
}

INSTANTIATE_TEST_SUITE_P(FilterLastPair, LastPairTest, ::testing::ValuesIn(kPairCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterLastPair, SameAsByteAtATimeAnywhereInTheInput) {
  std::mt19937 random(1219);
  const char alphabet[] = {'s', 'l', 'x', '\n'};
  for (int round = 0; round < 20000; ++round) {
    std::string text(std::uniform_int_distribution<std::size_t>(1, 300)(random), 'x');
    const int rate = round % 2 == 0 ? 2 : 100;
    for (char& c : text) {
      c = std::uniform_int_distribution<int>(0, rate)(random) == 0 ? alphabet[random() % sizeof alphabet] : 'x';
    }
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
    const std::size_t to = std::uniform_int_distribution<std::size_t>(from, text.size())(random);
    std::size_t expected = kNone;
    for (std::size_t i = from; i + 1 < to; ++i) {
      if (text[i] == 's' && text[i + 1] == 'l') {
        expected = i;
      }
    }
    // The range alone, in memory of its own, so that a read outside it
    // shows under the sanitizers.
    const auto range = std::make_unique<char[]>(to - from);
    std::memcpy(range.get(), text.data() + from, to - from);
    const char* hit = LastPair(range.get(), range.get() + (to - from), 's', 'l');
    ASSERT_EQ(hit != nullptr ? from + static_cast<std::size_t>(hit - range.get()) : kNone, expected)
        << "round " << round << " from " << from << " to " << to;
  }
}

}  // namespace
}  // namespace filtertest
