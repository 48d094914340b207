#include "tarnfilter/CredentialCoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace filtertest {
namespace {

using namespace tarnfilter;

struct DecodeCase {
  const char* name;
  std::string encoded;
  std::string decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

const DecodeCase kDecodeCases[] = {
    {"Ascii", "616263", "abc"},
    {"UpperCaseDigits", "4A4B7E", "JK~"},
    {"Utf8Bytes", "C3A9", "\xc3\xa9"},
    {"Empty", "", ""},
    {"LowerCaseCountsAsUpper", "4a4b", "JK"},
    {"LoneLastDigitDropped", "41424", "AB"},
    {"SingleDigit", "4", ""},
    // Outside the format the digit rule still gives a value ('G' 16, 'Z' 35,
    // ':' 10) and the byte is kept to 8 bits: G1 = 0x101 -> 0x01.
    {"StrayCharactersTakeTheirCode", "G1ZZ::", "\x01S\xaa"},
    {"DecodedNulEndsTheText", "410042", "A"},
};

class OVCStringDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(OVCStringDecodeTest, Decodes) {
  const DecodeCase& c = GetParam();
  // The encoded text sits at the very end of its allocation: a read past
  // its terminator is caught by the sanitizer build.
  auto text = std::make_unique<char[]>(c.encoded.size() + 1);
  std::copy(c.encoded.begin(), c.encoded.end(), text.get());
  DecodeBuffer out;
  out.fill('X');
  OVCStringDecode(text.get(), &out);
  EXPECT_EQ(std::string(out.data()), c.decoded);
}

INSTANTIATE_TEST_SUITE_P(FilterDecode, OVCStringDecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterDecode, LongestValueThatFits) {
  std::string encoded;
  for (int i = 0; i < 4095; ++i) {
    encoded += "41";
  }
  DecodeBuffer out;
  OVCStringDecode(encoded.c_str(), &out);
  EXPECT_EQ(std::string(out.data()), std::string(4095, 'A'));
}

TEST(FilterDecode, OverLongValueIsCutAtTheBuffer) {
  std::string encoded;
  for (int i = 0; i < 5000; ++i) {
    encoded += "42";
  }
  DecodeBuffer out;
  out.fill('X');
  OVCStringDecode(encoded.c_str(), &out);
  EXPECT_EQ(out.back(), '\0');
  EXPECT_EQ(std::string(out.data()), std::string(4095, 'B'));
}

struct EncodeCase {
  const char* name;
  std::string text;
  std::string encoded;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

// Upper-case digits, high digit first, every byte including NUL and 0xFF.
const EncodeCase kEncodeCases[] = {
    {"Ascii", "abc", "616263"},
    {"Empty", "", ""},
    {"Utf8Bytes", "\xc3\xa9", "C3A9"},
    {"ExtremeBytes", std::string("\0\x0f\xf0\xff", 4), "000FF0FF"},
};

class EncodeCredentialTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeCredentialTest, EncodesAndDecodesBack) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(EncodeCredential(c.text), c.encoded);
  DecodeBuffer out;
  OVCStringDecode(c.encoded.c_str(), &out);
  // The decoded bytes are a C string: they end at the first NUL.
  EXPECT_EQ(std::string(out.data()), c.text.substr(0, c.text.find('\0')));
}

INSTANTIATE_TEST_SUITE_P(FilterEncode, EncodeCredentialTest, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterDecode, MissingArgumentsDoNothing) {
  DecodeBuffer out;
  out.fill('X');
  OVCStringDecode(nullptr, &out);
  EXPECT_EQ(out[0], 'X');
  OVCStringDecode("41", nullptr);
}

}  // namespace
}  // namespace filtertest
