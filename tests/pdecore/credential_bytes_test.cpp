// The byte-level credential coders.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "pdecore/CredentialBytes.h"

namespace {

// Checks the conversion between raw bytes and upper-case hexadecimal digits, in both directions
// and at the edges. The caller supplies the output buffer and a signed count of input characters;
// the coders return how many characters they wrote, not counting the terminator they add. Buffers
// are filled with '#' beforehand so that a byte written, or left alone, can be seen. The last test
// joins both coders and sends all 256 byte values through them.
struct EncodeCase {
  const char* name;
  std::string bytes;
  std::string digits;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class EncodeMFP : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeMFP, WritesTwoUpperCaseDigitsPerByteHighFirst) {
  const EncodeCase& c = GetParam();
  // Two digits per byte plus the terminator is the smallest buffer that fits: 3 bytes need 7
  // characters.
  std::string output(2 * c.bytes.size() + 1, '#');
  EXPECT_EQ(OVCStringEncodeMFP(c.bytes.data(), output.data(), static_cast<int32_t>(c.bytes.size())),
            static_cast<int32_t>(c.digits.size()));
  EXPECT_EQ(std::string(output.c_str()), c.digits);
  // Comparing through c_str() stops at the first NUL, so the terminator's position is checked
  // separately, right after the last digit.
  EXPECT_EQ(output[c.digits.size()], '\0');
}

// The explicit length 3 keeps the NUL inside the string; without it the constructor would stop
// after "a". The bytes from 0x80 up would give wrong digits if a negative char were shifted
// without masking.
INSTANTIATE_TEST_SUITE_P(Credential, EncodeMFP,
                         testing::ValuesIn(std::initializer_list<EncodeCase>{
                             {"Ascii", "abc", "616263"},
                             {"HighBytes", "\xC3\xA9\xFF\x80", "C3A9FF80"},
                             {"NulByteIsEncodedToo", std::string("a\0b", 3), "610062"},
                             {"EveryNibble", "\x01\x23\x45\x67\x89\xAB\xCD\xEF", "0123456789ABCDEF"},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST(EncodeMFPLimits, CountZeroOrLessWritesOnlyTheTerminator) {
  for (int32_t count : {0, -1, -1000}) {
    std::array<char, 4> output{'#', '#', '#', '#'};
    EXPECT_EQ(OVCStringEncodeMFP("abc", output.data(), count), 0) << count;
    EXPECT_EQ(output[0], '\0') << count;
    // Only the first byte may change: a negative count must not be taken for a large unsigned one.
    EXPECT_EQ(output[1], '#') << count;
  }
}

TEST(EncodeMFPLimits, NullArgumentsWriteNothing) {
  std::array<char, 4> output{'#', '#', '#', '#'};
  // A null input differs from a count of zero: not even the terminator is written, so the buffer
  // keeps its old content.
  EXPECT_EQ(OVCStringEncodeMFP(nullptr, output.data(), 3), 0);
  EXPECT_EQ(output[0], '#');
  EXPECT_EQ(OVCStringEncodeMFP("abc", nullptr, 3), 0);
}

struct DecodeCase {
  const char* name;
  std::string digits;  // exactly the characters the decoder may read
  std::string bytes;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeMFP : public testing::TestWithParam<DecodeCase> {};

// The input is copied into a buffer of exactly its size, so that a read
// past the count shows under the address sanitizer.
TEST_P(DecodeMFP, DecodesDigitPairsWithinTheCount) {
  const DecodeCase& c = GetParam();
  std::unique_ptr<char[]> digits(new char[c.digits.size()]);
  std::copy(c.digits.begin(), c.digits.end(), digits.get());
  // The spare room covers an odd count: 3 digits give 2 bytes and a terminator, and 3 / 2 + 2 is
  // 3.
  std::string output(c.digits.size() / 2 + 2, '#');
  const int32_t count = OVCStringDecodeMFP(digits.get(), output.data(), static_cast<int32_t>(c.digits.size()));
  // Stops the test on a wrong count, because the lines below use the expected size to index the
  // output.
  ASSERT_EQ(count, static_cast<int32_t>(c.bytes.size()));
  // Compares by length rather than as a C string, so a decoded NUL in the middle does not hide
  // what follows it.
  EXPECT_EQ(output.substr(0, c.bytes.size()), c.bytes);
  EXPECT_EQ(output[c.bytes.size()], '\0');
}

// Worked through: "f" is 0x66 and gives 0x2F, so "ff" is 0x31F, kept as 0x1F. "@:" gives 0x10 and
// 0x0A, so 0x10A, kept as 0x0A. In "616" the lone "6" gives 0x60 less 0x30, which is 0x30, and a
// lone "4" gives 0x10.
INSTANTIATE_TEST_SUITE_P(Credential, DecodeMFP,
                         testing::ValuesIn(std::initializer_list<DecodeCase>{
                             {"Ascii", "616263", "abc"},
                             {"TwoByteLetter", "C3A9", "\xC3\xA9"},
                             {"EveryNibble", "0123456789ABCDEF", "\x01\x23\x45\x67\x89\xAB\xCD\xEF"},
                             {"DecodedNulIsKept", "610062", std::string("a\0b", 3)},
                             // Outside the format: the digit rule applies as it stands (code less
                             // 0x30 up to "@", less 0x37 above), kept to 8 bits.
                             {"LowerCaseLetters", "ff", std::string(1, static_cast<char>((0x2F * 16 + 0x2F) & 0xFF))},
                             {"AtSignAndColon", "@:", std::string(1, static_cast<char>((0x10 * 16 + 0x0A) & 0xFF))},
                             // An odd count: the last byte has no low digit and takes the value a
                             // terminator would give, without reading past the count.
                             {"OddCount", "616", std::string("a") + static_cast<char>((6 * 16 - 0x30) & 0xFF)},
                             {"SingleDigit", "4", std::string(1, static_cast<char>((4 * 16 - 0x30) & 0xFF))},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST(DecodeMFPLimits, CountZeroOrLessWritesOnlyTheTerminator) {
  for (int32_t count : {0, -1, -1000}) {
    std::array<char, 3> output{'#', '#', '#'};
    EXPECT_EQ(OVCStringDecodeMFP("6162", output.data(), count), 0) << count;
    EXPECT_EQ(output[0], '\0') << count;
    EXPECT_EQ(output[1], '#') << count;
  }
}

TEST(DecodeMFPLimits, NullArgumentsWriteNothing) {
  std::array<char, 3> output{'#', '#', '#'};
  EXPECT_EQ(OVCStringDecodeMFP(nullptr, output.data(), 2), 0);
  // As with the encoder, a null input leaves the output untouched, terminator included.
  EXPECT_EQ(output[0], '#');
  EXPECT_EQ(OVCStringDecodeMFP("61", nullptr, 2), 0);
}

TEST(DecodeMFPLimits, ReadsOnlyTheFirstCountCharacters) {
  std::array<char, 4> output{'#', '#', '#', '#'};
  // The count is in digits, not bytes: 4 of the 8 digits make 2 bytes, and the rest of the input
  // is ignored.
  EXPECT_EQ(OVCStringDecodeMFP("61626364", output.data(), 4), 2);
  EXPECT_EQ(std::string(output.data()), "ab");
}

TEST(CredentialBytesRoundTrip, EveryByteValueComesBack) {
  std::array<char, 256> bytes{};
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
  // 256 bytes need 512 digits and one more place for the terminator; the buffer for the way back
  // likewise has 257.
  std::array<char, 513> digits{};
  ASSERT_EQ(OVCStringEncodeMFP(bytes.data(), digits.data(), 256), 512);
  std::array<char, 257> back{};
  ASSERT_EQ(OVCStringDecodeMFP(digits.data(), back.data(), 512), 256);
  // The first byte is 0, so both strings are built with an explicit length; otherwise they would
  // be empty and equal whatever the coders did.
  EXPECT_EQ(std::string(back.data(), 256), std::string(bytes.data(), 256));
}

}  // namespace
