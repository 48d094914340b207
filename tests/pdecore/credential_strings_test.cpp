// The string-level credential coders and their buffer limits.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "pdecore/CredentialStrings.h"
#include "qxtest/Hex.h"

namespace {

using coretest::Str;
using qxtest::Hex;

// The UTF-8 text of a coder's result, or nothing for a null result.
std::optional<std::string> Text(CFStringRef result) {
  // Takes over the reference the coder returned, so it is released on leaving. The null test comes
  // before the conversion, which keeps "no result" apart from an empty text.
  const auto owned = CFRef<CFStringRef>::adopt(result);
  if (!owned) return std::nullopt;
  return CFStringToStdString(owned.get());
}

std::string Repeat(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// No value in digits means that the encoder must return null. The anonymous namespace keeps this
// type apart from the one of the same name in the byte-level tests.
struct EncodeCase {
  const char* name;
  std::string text;
  std::optional<std::string> digits;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class CFStringEncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(CFStringEncodeTest, EncodesTheUTF8BytesWithinTheLimit) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(Text(OVCFStringEncode(Str(c.text).get())), c.digits);
}

// The limit counts UTF-8 bytes, not letters: 1 + 127 * 2 is 255 and passes, while 128 two-byte
// letters make 256 and give null. A text over the limit is refused whole, never shortened.
INSTANTIATE_TEST_SUITE_P(Credential, CFStringEncodeTest,
                         testing::ValuesIn(std::initializer_list<EncodeCase>{
                             {"Ascii", "abc", "616263"},
                             {"LatinSmallEWithAcute", "\u00e9", "C3A9"},
                             {"Japanese", "\u65e5\u672c", "E697A5E69CAC"},
                             {"Empty", "", ""},
                             {"Exactly255Bytes", std::string(255, 'x'), Hex(std::string(255, 'x'))},
                             {"256BytesGiveNothing", std::string(256, 'x'), std::nullopt},
                             // One byte and 127 two-byte letters: 255 bytes in all.
                             {"255BytesOfMixedText", "x" + Repeat("\u00e9", 127), Hex("x" + Repeat("\u00e9", 127))},
                             {"128TwoByteLettersGiveNothing", Repeat("\u00e9", 128), std::nullopt},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST(CFStringEncodeLimits, TextOf255BytesGives510Digits) {
  const auto digits = Text(OVCFStringEncode(Str(std::string(255, 'A')).get()));
  ASSERT_TRUE(digits);
  // Two digits for each of the 255 bytes, so nothing is lost at the upper limit.
  EXPECT_EQ(digits->size(), 510u);
}

// Both decoders get the same input but have their own expected results, because they differ in how
// much they read and in what they do with a plus sign.
struct DecodeCase {
  const char* name;
  std::string encoded;
  std::optional<std::string> plain;  // OVCFStringDecode
  std::optional<std::string> keyed;  // OVCFStringDecodeWithDecrypt
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class CFStringDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(CFStringDecodeTest, DecodesWithinEachDecodersLimits) {
  const DecodeCase& c = GetParam();
  const auto encoded = Str(c.encoded);
  EXPECT_EQ(Text(OVCFStringDecode(encoded.get())), c.plain);
  EXPECT_EQ(Text(OVCFStringDecodeWithDecrypt(encoded.get(), 1, 2)), c.keyed);
}

// The plain decoder accepts up to 255 characters and keeps a plus. The keyed one accepts up to
// 1023, returns what precedes the first plus and allows 255 bytes there. In "255CharactersAreRead"
// the last "7" gives 0x70 less 0x30, which is "@". "255BytesBeforeThePlus" has 456 * 2 = 912
// characters, so only the keyed decoder takes it. "ok+" and 508 letters make 1022 digits, plus one
// is 1023; one more letter in place of that digit makes 1024, and both refuse.
INSTANTIATE_TEST_SUITE_P(
    Credential, CFStringDecodeTest,
    testing::ValuesIn(std::initializer_list<DecodeCase>{
        {"Ascii", "616263", "abc", "abc"},
        {"LatinSmallEWithAcute", "C3A9", "\u00e9", "\u00e9"},
        {"Empty", "", "", ""},
        {"InvalidUTF8GivesNothing", "FF", std::nullopt, std::nullopt},
        {"TruncatedUTF8GivesNothing", "C3", std::nullopt, std::nullopt},
        {"NonAsciiEncodedTextGivesNothing", "61\u00e9", std::nullopt, std::nullopt},
        {"DecodedNulEndsTheText", "610062", "a", "a"},
        {"KeyedDecoderCutsAtThePlus", Hex("ab+cd+e"), "ab+cd+e", "ab"},
        {"PlusFirstLeavesTheEmptyText", Hex("+x"), "+x", ""},
        // The odd last digit reads with a terminator as its low digit.
        {"255CharactersAreRead", Hex(std::string(127, 'q')) + "7", std::string(127, 'q') + "@",
         std::string(127, 'q') + "@"},
        {"256CharactersOnlyForTheKeyedDecoder", Hex(std::string(128, 'q')), std::nullopt, std::string(128, 'q')},
        {"255BytesBeforeThePlus", Hex(std::string(255, 'k') + "+" + std::string(200, 'z')), std::nullopt,
         std::string(255, 'k')},
        {"256BytesBeforeThePlusGiveNothing", Hex(std::string(256, 'k') + "+"), std::nullopt, std::nullopt},
        {"1023CharactersForTheKeyedDecoder", Hex("ok+" + std::string(508, 'z')) + "7", std::nullopt, "ok"},
        {"1024CharactersGiveNothing", Hex("ok+" + std::string(509, 'z')), std::nullopt, std::nullopt},
    }),
    [](const auto& info) { return info.param.name; });

// Null in gives null out, whereas an empty string decodes to an empty string.
TEST(CFStringDecodeLimits, NullInputGivesNothing) {
  EXPECT_EQ(OVCFStringDecode(nullptr), nullptr);
  EXPECT_EQ(OVCFStringDecodeWithDecrypt(nullptr, 1, 2), nullptr);
  EXPECT_EQ(OVCFStringEncode(nullptr), nullptr);
  EXPECT_EQ(OVCFStringEncodeWithEncrypt(nullptr, 1, 2), nullptr);
}

TEST(CFStringCoders, PlainPairRoundTrips) {
  // "a+b" returns whole because the plain decoder does not cut at the plus. The empty text must
  // still encode to a real, empty string, or the assertion below stops the test.
  for (const char* text : {"abc", "\u00e9l\u00e8ve", "\u65e5\u672c\u8a9e", "a+b", ""}) {
    const auto encoded = CFRef<CFStringRef>::adopt(OVCFStringEncode(Str(text).get()));
    ASSERT_TRUE(encoded) << text;
    EXPECT_EQ(Text(OVCFStringDecode(encoded.get())), text);
  }
}

// The keyed encoder keeps nothing of the text; its decoder reads that back
// as the empty text, and a text over the limit gives nothing.
TEST(CFStringCoders, KeyedEncoderKeepsNothingAndItsDecoderReadsItBack) {
  for (const char* text : {"abc", "\u65e5\u672c", ""}) {
    const auto encoded = CFRef<CFStringRef>::adopt(OVCFStringEncodeWithEncrypt(Str(text).get(), 1, 2));
    ASSERT_TRUE(encoded) << text;
    EXPECT_EQ(CFStringGetLength(encoded.get()), 0) << text;
    // Comparing with "" also rules out a null result, since an empty optional never equals a
    // string.
    EXPECT_EQ(Text(OVCFStringDecodeWithDecrypt(encoded.get(), 1, 2)), "") << text;
  }
  // The 255-byte limit applies here too, so null tells a refused text from the empty result of an
  // accepted one.
  EXPECT_EQ(OVCFStringEncodeWithEncrypt(Str(std::string(256, 'x')).get(), 1, 2), nullptr);
}

}  // namespace
