// The safe form of a PJL value, read as UTF-8: what passes, what is
// dropped as a line end or control, and what is replaced as not UTF-8.
#include "tarnfilter/PJLSanitize.h"

#include <gtest/gtest.h>

#include <string>

namespace filtertest {
namespace {

using namespace tarnfilter;

const std::string kReplaced = "\xef\xbf\xbd";

struct SanitizeCase {
  const char* name;
  std::string value;
  std::string quoted;
};

void PrintTo(const SanitizeCase& c, std::ostream* os) { *os << c.name; }

const SanitizeCase kSanitizeCases[] = {
    {"AsciiAndQuote", "a \"b\" c", "a 'b' c"},
    {"EveryWellFormedLength", "a\xc3\xa9\xe5\xb1\xb1\xf0\x9f\x98\x80", "a\xc3\xa9\xe5\xb1\xb1\xf0\x9f\x98\x80"},
    {"LargestCodePoint", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
    {"C0ControlsAndDel", "a\r\n\t\x1b\x7fz", "az"},
    {"C1ControlsWithNel", "a\xc2\x80\xc2\x85\xc2\x9fz", "az"},
    {"LineAndParagraphSeparators", "a\xe2\x80\xa8y\xe2\x80\xa9z", "ayz"},
    {"NoBreakSpaceIsNoControl", "a\xc2\xa0z", "a\xc2\xa0z"},
    // An overlong quote stays no quote; overlong CR LF stays no line end.
    {"OverlongQuote", "\xc0\xa2", kReplaced + kReplaced},
    {"OverlongCrLf", "\xc0\x8d\xc0\x8a", kReplaced + kReplaced + kReplaced + kReplaced},
    {"OverlongThreeBytes", "\xe0\x80\xaf", kReplaced + kReplaced + kReplaced},
    {"ByteOrderMarkBytesOfUtf16", "\xff\xfe", kReplaced + kReplaced},
    {"StrayContinuation", "a\x80z", "a" + kReplaced + "z"},
    {"Surrogate", "\xed\xa0\x80", kReplaced + kReplaced + kReplaced},
    {"AboveUnicode", "\xf4\x90\x80\x80", kReplaced + kReplaced + kReplaced + kReplaced},
    {"CutShortAtTheEnd", "a\xe5\xb1", "a" + kReplaced + kReplaced},
    {"CutShortBeforeAscii", "\xe5\xb1\"", kReplaced + kReplaced + "'"},
};

class SanitizePJLValueTest : public ::testing::TestWithParam<SanitizeCase> {};

TEST_P(SanitizePJLValueTest, Quoted) {
  EXPECT_EQ(SanitizePJLValue(GetParam().value, PJLValueKind::kQuoted), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(FilterSanitize, SanitizePJLValueTest, ::testing::ValuesIn(kSanitizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterSanitize, BareValueKeepsQuotes) {
  EXPECT_EQ(SanitizePJLValue("a\"\xc0\xa2\n", PJLValueKind::kBare), "a\"" + kReplaced + kReplaced);
}

}  // namespace
}  // namespace filtertest
