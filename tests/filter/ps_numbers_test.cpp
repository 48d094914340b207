// The border correction's number reading and writing must give what
// sscanf and printf give, byte for byte and bit for bit.
#include "tarnfilter/PSNumbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "qxtest/FilterReference.h"
#include "tarnfilter/Constants.h"

namespace filtertest {
namespace {

using namespace tarnfilter;

// The format is a template parameter bound to the constant itself, so ScanFloats is instantiated
// for the very string that LibraryScan is given at run time. The wanted count goes to ScanFloats
// and also decides below whether the values are compared.
template <const char* const& kFormat>
void ExpectSameAsSscanf(const std::string& text, int wanted) {
  ScannedFloats want{};
  ScannedFloats got{};
  int want_count = qxtest::LibraryScan(text.c_str(), kFormat, &want);
  int got_count = ScanFloats<kFormat>(text.c_str(), wanted, &got);
  ASSERT_EQ(got_count, want_count) << "text \"" << text << "\" format " << kFormat;
  // The counts must agree for every text, but the values are compared only once at least wanted
  // numbers were read. With wanted 0 each number read is compared. A negative count, which sscanf
  // gives for an empty text, skips the loop.
  if (got_count >= wanted) {
    for (int i = 0; i < got_count; ++i) {
      // Bits are compared because float equality would take -0 for 0 and would fail a NaN against
      // itself; the "-0 -0" and "inf nan" lines below depend on this.
      EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want[i]))
          << "number " << i << " of \"" << text << "\"";
    }
  }
}

// The last lines have more digits than a 64-bit integer holds: 2^64 + 1
// must not wrap round to 1.
TEST(FilterNumbers, ScanMatchesSscanfOnTypicalLines) {
  const char* lines[] = {"0 0 translate 0.5 0.5 scale\n",
                         "36 36 translate 0.5 scale\n",
                         "10 20 100 200 ESPrs\r\n",
                         "-1.25 .5 3. 4 ESPrs\n",
                         "1e2 3 translate 4 5 scale\n",
                         "+1 2 translate 3 4 scale\n",
                         "0x10 2 translate 3 4 scale\n",
                         "inf nan translate 1 1 scale\n",
                         "1-2translate3 scale\n",
                         "1 2 translate\n",
                         "   \n",
                         "",
                         "- 1 2 3\n",
                         ". 1 2 3\n",
                         "1.2.3 4 5 6 ESPrs\n",
                         "99999999999999999999999999999999999999999 1 2 3 ESPrs\n",
                         "0.0000000000000000000000000000000000000000000001 1 1 1\n",
                         "3F2A9C00FF\n",
                         "E3 1 2 3\n",
                         "12abc\n",
                         "1,5 2 3 4\n",
                         "\t7\v8\f translate 9\n",
                         "1 2 transl\n",
                         "-0 -0 translate -0 -0 scale\n",
                         "1e 2 3 4\n",
                         "1.5E+3 2 3 4\n",
                         "18446744073709551617 1 2 3 ESPrs\n",
                         "1844674407370955161.7 0.0000000000000000001 00000000000000000001 1 ESPrs\n",
                         "9999999999999999999 -0.000000000001 1 1 ESPrs\n"};
  for (const char* line : lines) {
    // The pass-through rules accept a translate and scale line from three numbers on and a border
    // line with exactly four, hence 3 and 4; 0 checks the values of shorter matches too.
    for (int wanted : {0, 3, 4}) {
      ExpectSameAsSscanf<kPSScanTranslateScale>(line, wanted);
      ExpectSameAsSscanf<kPSScanBorder>(line, wanted);
    }
  }
}

TEST(FilterNumbers, ScanMatchesSscanfOnRandomLines) {
  // The fixed seed repeats the same lines on each run, so a failure can be reproduced.
  std::mt19937 random(1984);
  // Pieces are joined without separators, so they also form numbers and broken numbers across
  // their borders: "1", "e", "+", "7" gives 1e+7, while "1", "e", "-", "a" leaves an exponent
  // without digits.
  const std::string pieces[] = {"0",    "1",    "7",   "42",        "-",  ".", " ",         "  ",    "\t",
                                "e",    "E",    "+",   "x",         "i",  "n", "translate", "scale", "ESPrs",
                                "3.25", "-0.5", "1e5", "999999999", "\n", "a", "F"};
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    int count = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < count; ++i) {
      text += pieces[random() % std::size(pieces)];
    }
    ExpectSameAsSscanf<kPSScanTranslateScale>(text, 0);
    ExpectSameAsSscanf<kPSScanBorder>(text, 0);
  }
}

// Plain decimals of every length and point position: those whose digits
// make an integer below 2^24 with up to ten decimals are converted by a
// single float division, the rest by the general conversion.
TEST(FilterNumbers, PlainDecimalsMatchSscanf) {
  std::mt19937 random(31337);
  auto decimal = [&random] {
    // One to twelve digits fall on both sides of 2^24 (16777216), and a point in front of twelve
    // digits gives more than ten decimals, so both conversions are reached.
    std::string digits(std::uniform_int_distribution<std::size_t>(1, 12)(random), '0');
    // Leading zeros too, for small numbers with many decimals.
    std::size_t zeros = random() % 3 == 0 ? random() % digits.size() : 0;
    // The first zeros places keep their '0'. Eight digits with zeros = 5 and the point at 0 give a
    // text such as ".00000123".
    for (std::size_t i = zeros; i < digits.size(); ++i) {
      digits[i] = static_cast<char>('0' + random() % 10);
    }
    std::size_t point = std::uniform_int_distribution<std::size_t>(0, digits.size())(random);
    std::string text = (random() % 4 == 0 ? "-" : "") + digits.substr(0, point);
    // A point behind the last digit is written only half the time, so both "25" and "25." occur; a
    // point at 0 gives ".25".
    if (point < digits.size() || random() % 2 == 0) {
      text += "." + digits.substr(point);
    }
    return text;
  };
  for (int round = 0; round < 50000; ++round) {
    std::string rect = decimal() + " " + decimal() + " " + decimal() + " " + decimal() + " ESPrs\n";
    ExpectSameAsSscanf<kPSScanBorder>(rect, 4);
  }
}

void ExpectSameAsPrintf(float value) {
  const std::string want = qxtest::PrintfFixed2(value);
  char got[kFixed2Size];
  // The text is taken by the returned length, so the comparison does not rely on a terminating NUL
  // in the buffer.
  std::size_t length = FormatFixed2(value, got);
  ASSERT_EQ(std::string(got, length), want) << "bits " << std::bit_cast<uint32_t>(value);
}

TEST(FilterNumbers, FormatMatchesPrintf) {
  // 0.125 and 0.375 are exact ties, which round to even as 0.12 and 0.38. 0.005f and 1.005f only
  // look like ties: the nearest floats lie just below, giving 0.00 and 1.00. -0.004f must keep its
  // sign as -0.00.
  const float values[] = {0.0f,
                          -0.0f,
                          0.125f,
                          0.375f,
                          2.5f,
                          -2.5f,
                          0.005f,
                          -0.004f,
                          1.005f,
                          96.0f,
                          196.0f,
                          12345.678f,
                          1e14f,
                          9.99999e14f,
                          1e15f,
                          3.4e38f,
                          -3.4e38f,
                          1e-30f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::denorm_min()};
  for (float value : values) {
    ExpectSameAsPrintf(value);
  }
  std::mt19937 random(7);
  for (int round = 0; round < 200000; ++round) {
    // Random bit patterns cover every exponent; small hundredths cover the
    // exact ties of "%.2f".
    ExpectSameAsPrintf(std::bit_cast<float>(static_cast<uint32_t>(random())));
    // Gives -12500 to 12500 in steps of 0.125, all exact in a float. Odd eighths lie halfway
    // between two hundredths: a remainder of 100001 becomes 1 / 8 = 0.125.
    ExpectSameAsPrintf(static_cast<float>(static_cast<int>(random() % 200001) - 100000) / 8.0f);
  }
}

}  // namespace
}  // namespace filtertest
