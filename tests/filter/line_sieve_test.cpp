// The sieve's search: the first anchor that a next byte follows, wherever it
// falls against the vector steps, from the start of the search to its end.
#include "tarnfilter/LineSieve.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tarnfilter {
namespace {

// "s" followed by ":" (the comment) or by "c" (the word).
constexpr LineSieve kSieve{"%RBINumCopies:", "scale", 's'};

// Runs the search over [from, end) of text, with the bytes after end that
// the search may read.
std::size_t Find(std::string text, std::size_t from, std::size_t end) {
  text.resize(std::max(text.size(), end + LineSieve::kReadPast), '.');
  return static_cast<std::size_t>(kSieve.Find(text.data() + from, text.data() + end) - text.data());
}

// The search one byte at a time, as its contract reads.
std::size_t ReferenceFind(const std::string& text, std::size_t from, std::size_t end) {
  for (std::size_t i = from; i < end; ++i) {
    if (text[i] == 's' && (text[i + 1] == ':' || text[i + 1] == 'c')) {
      return i;
    }
  }
  return end;
}

struct SieveCase {
  const char* name;
  std::string text;
  std::size_t from;
  std::size_t end;
  std::size_t found;
};

void PrintTo(const SieveCase& c, std::ostream* os) { *os << c.name; }

const std::string k63(63, 'x');

const SieveCase kSieveCases[] = {
    {"Nothing", "0 0 moveto (page) show\n", 0, 23, 23},
    {"WordAtStart", "scale\n", 0, 6, 0},
    {"CommentsAnchor", "%RBINumCopies: 2\n", 0, 17, 12},
    {"AnchorAloneIsNotEnough", "ss show sss\n", 0, 12, 12},
    {"OtherNextByte", "sa se s; sC\n", 0, 12, 12},
    {"FirstOfSeveral", "x s: scale\n", 0, 11, 2},
    {"SearchStartsAtFrom", "scale scale\n", 1, 12, 6},
    {"AnchorAtEndIsOutside", "xxsc", 0, 2, 2},
    // The next byte may lie past the end: the anchor is inside.
    {"NextByteMayBePastTheEnd", "xxsc", 0, 3, 2},
    {"AcrossTheSixtyFourByteStep", k63 + "sc", 0, 65, 63},
    {"FirstByteOfSecondStep", std::string(64, 'x') + "sc", 0, 66, 64},
    {"AcrossSixteenByteSteps", std::string(15, 'x') + "s:", 0, 17, 15},
    {"InTheShortTail", std::string(70, 'x') + "sc", 0, 72, 70},
    {"NothingInALongRun", std::string(1000, 'E'), 0, 1000, 1000},
    {"EmptyRange", "scale", 0, 0, 0},
};

class LineSieveTest : public ::testing::TestWithParam<SieveCase> {};

TEST_P(LineSieveTest, FindsTheFirstCandidate) {
  const SieveCase& c = GetParam();
  EXPECT_EQ(Find(c.text, c.from, c.end), c.found);
}

INSTANTIATE_TEST_SUITE_P(FilterLineSieve, LineSieveTest, ::testing::ValuesIn(kSieveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterLineSieve, SameAsByteAtATimeAnywhereInTheInput) {
  std::mt19937 random(4711);
  const char alphabet[] = {'s', 'c', ':', 'x', 'e', '\n', '\0', 'S'};
  for (int round = 0; round < 20000; ++round) {
    std::string text(std::uniform_int_distribution<std::size_t>(1, 300)(random), 'x');
    // Few anchors in most rounds, so that the search goes a long way.
    const int rate = round % 2 == 0 ? 2 : 60;
    for (char& c : text) {
      c = std::uniform_int_distribution<int>(0, rate)(random) == 0 ? 's' : alphabet[random() % sizeof alphabet];
    }
    std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
    std::size_t end = std::uniform_int_distribution<std::size_t>(from, text.size() - 1)(random);
    // The bytes past the end are the input's own, as in the reader's block.
    ASSERT_EQ(Find(text, from, end), ReferenceFind(text, from, end))
        << "round " << round << " from " << from << " end " << end;
  }
}

}  // namespace
}  // namespace tarnfilter
