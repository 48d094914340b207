// The sieve's search: the first anchor, or the first pair of bytes in a
// row, wherever it falls against the vector steps, from the start of the
// search to its end, for every count of anchors with and without the pair.
#include "tarnfilter/LineSieve.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tarnfilter {
namespace {

constexpr LineSieve::Pair kPair{'s', 'l'};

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
std::size_t ReferenceFind(std::string_view anchors, bool pair, const std::string& text, std::size_t from,
                          std::size_t end) {
  for (std::size_t i = from; i < end; ++i) {
    if (anchors.find(text[i]) != std::string_view::npos ||
        (pair && text[i] == kPair.first && i + 1 < text.size() && text[i + 1] == kPair.second)) {
      return i;
    }
  }
  return end;
}

struct SieveCase {
  const char* name;
  const char* anchors;
  bool pair;
  std::string text;
  std::size_t from;
  std::size_t end;
  std::size_t found;
};

void PrintTo(const SieveCase& c, std::ostream* os) { *os << c.name; }

const std::string k63(63, 'x');

const SieveCase kSieveCases[] = {
    {"Nothing", "%", false, "0 0 moveto (page) show\n", 0, 23, 23},
    {"AnchorAtStart", "%", false, "%%EOF\n", 0, 6, 0},
    {"SecondAnchor", "%P", false, "10 20 ESPrs\n", 0, 12, 8},
    {"ThirdAnchor", "%P\x04", false, "abc\x04", 0, 4, 3},
    {"PairFound", "%", true, "36 36 translate\n", 0, 16, 10},
    {"PairFirstByteAloneIsNotEnough", "%", true, "show s s; ss\n", 0, 13, 13},
    {"PairNotLookedForWithoutIt", "%", false, "translate\n", 0, 10, 10},
    {"FirstOfSeveral", "%P", true, "x sl P %\n", 0, 9, 2},
    {"SearchStartsAtFrom", "%", false, "%%%\n", 1, 4, 1},
    {"AnchorAtEndIsOutside", "%", false, "xx%", 0, 2, 2},
    // The pair's second byte may lie past the end: its first is inside.
    {"PairSecondByteMayBePastTheEnd", "%", true, "xxsl", 0, 3, 2},
    {"AcrossTheThirtyTwoByteHalf", "P", false, std::string(31, 'x') + "yP", 0, 40, 32},
    {"PairAcrossTheHalf", "%", true, std::string(31, 'x') + "sl", 0, 40, 31},
    {"PairAcrossTheStep", "%", true, k63 + "sl", 0, 65, 63},
    {"FirstByteOfSecondStep", "%", false, std::string(64, 'x') + "%", 0, 66, 64},
    {"InTheShortTail", "%", false, std::string(70, 'x') + "%", 0, 72, 70},
    {"HitsPastTheEndAreIgnored", "%", false, std::string(10, 'x') + "%%%", 0, 10, 10},
    {"NothingInALongRun", "%P", true, std::string(1000, 'E'), 0, 1000, 1000},
    {"EmptyRange", "%", false, "%", 0, 0, 0},
};

class LineSieveTest : public ::testing::TestWithParam<SieveCase> {};

TEST_P(LineSieveTest, FindsTheFirstCandidate) {
  const SieveCase& c = GetParam();
  const LineSieve sieve(c.anchors, c.pair ? &kPair : nullptr);
  EXPECT_EQ(Find(sieve, c.text, c.from, c.end), c.found);
}

INSTANTIATE_TEST_SUITE_P(FilterLineSieve, LineSieveTest, ::testing::ValuesIn(kSieveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterLineSieve, SameAsByteAtATimeAnywhereInTheInput) {
  std::mt19937 random(4711);
  const char alphabet[] = {'s', 'l', '%', 'P', '\x04', 'x', '\n', '\0'};
  const char* const anchor_sets[] = {"%", "%P", "%P\x04", "%\x04"};
  for (int round = 0; round < 20000; ++round) {
    const std::string_view anchors = anchor_sets[round % std::size(anchor_sets)];
    const bool pair = round % 3 != 0;
    std::string text(std::uniform_int_distribution<std::size_t>(1, 300)(random), 'x');
    // Few candidates in most rounds, so that the search goes a long way.
    const int rate = round % 2 == 0 ? 3 : 200;
    for (char& c : text) {
      c = std::uniform_int_distribution<int>(0, rate)(random) == 0 ? alphabet[random() % sizeof alphabet] : 'x';
    }
    std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
    std::size_t end = std::uniform_int_distribution<std::size_t>(from, text.size() - 1)(random);
    const LineSieve sieve(anchors, pair ? &kPair : nullptr);
    // The bytes past the end are the input's own, as in the reader's block.
    ASSERT_EQ(Find(sieve, text, from, end), ReferenceFind(anchors, pair, text, from, end))
        << "round " << round << " from " << from << " end " << end;
  }
}

}  // namespace
}  // namespace tarnfilter
