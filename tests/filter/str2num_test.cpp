/*
 * Runs str2num on a table of texts, one test per row: an optional leading minus and the digits
 * after it make the number, the first other character ends it, and values beyond int32_t are held
 * at its limits.
 */
#include "tarnfilter/Str2Num.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace filtertest {
namespace {

using namespace tarnfilter;

struct NumberCase {
  const char* name;
  const char* text;
  int32_t value;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in place of its raw
// bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

const NumberCase kNumberCases[] = {
    {"Digits", "3", 3},
    {"Negative", "-12", -12},
    {"StopsAtOtherCharacter", "42abc", 42},
    {"StopsAtSecondMinus", "-4-5", -4},
    {"LoneMinus", "-", 0},
    {"Empty", "", 0},
    {"LeadingSpaceIsNotSkipped", " 7", 0},
    {"PlusIsNotASign", "+7", 0},
    {"MinusOnlyFirst", "1-2", 1},
    {"Null", nullptr, 0},
    {"LargestValue", "2147483647", INT32_MAX},
    {"HeldAtTheTop", "99999999999999999999", INT32_MAX},
    {"SmallestValue", "-2147483648", INT32_MIN},
    {"HeldAtTheBottom", "-99999999999999999999", INT32_MIN},
};

class Str2numTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Str2numTest, ParsesLeadingNumber) { EXPECT_EQ(str2num(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(FilterStr2num, Str2numTest, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace filtertest
