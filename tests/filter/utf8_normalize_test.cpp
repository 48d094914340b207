/*
 * Checks OVUTF8Normalize on a table of texts and LoadIcuLibrary on libraries that cannot serve.
 * Valid text must come back in composed form, while null or malformed UTF-8 gives no value. A
 * failed load must return false and leave a full message in the caller's string.
 */
#include "tarnfilter/UTF8Normalize.h"

#include <gtest/gtest.h>

#include "tarnfilter/ICULibrary.h"

#include <optional>
#include <string>

namespace filtertest {
namespace {

using namespace tarnfilter;

struct NormalizeCase {
  const char* name;
  const char* text;
  // No value means the text was refused, which differs from the empty string that empty input
  // gives.
  std::optional<std::string> normalized;
};

void PrintTo(const NormalizeCase& c, std::ostream* os) { *os << c.name; }

// The accent row joins "e" and the combining U+0301 into U+00E9, so three bytes become two. The
// overlong row spells "/" in two bytes, and the surrogate row encodes U+D800; UTF-8 forbids both.
const NormalizeCase kNormalizeCases[] = {
    {"Ascii", "report.ps", "report.ps"},
    {"Empty", "", ""},
    {"DecomposedBecomesPrecomposed", "Cafe\xcc\x81", "Caf\xc3\xa9"},
    {"HangulJamoCompose", "\xe1\x84\x80\xe1\x85\xa1", "\xea\xb0\x80"},
    {"AlreadyComposed", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
    {"ControlBytesAreText", "a\r\nb", "a\r\nb"},
    {"Null", nullptr, std::nullopt},
    {"InvalidByte", "abc\xff", std::nullopt},
    {"TruncatedSequence", "abc\xc3", std::nullopt},
    {"OverlongEncoding", "\xc0\xaf", std::nullopt},
    {"EncodedSurrogate", "\xed\xa0\x80", std::nullopt},
};

class OVUTF8NormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(OVUTF8NormalizeTest, Normalizes) { EXPECT_EQ(OVUTF8Normalize(GetParam().text), GetParam().normalized); }

INSTANTIATE_TEST_SUITE_P(FilterNormalize, OVUTF8NormalizeTest, ::testing::ValuesIn(kNormalizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An ICU that cannot be loaded (removed, or another version) is named in
// the filter's message, with the reason, instead of passing unnoticed.
TEST(FilterNormalize, IcuThatCannotBeLoadedIsReported) {
  IcuFunctions functions{};
  std::string failure;
  EXPECT_FALSE(LoadIcuLibrary("libicuuc.so.0.missing", &functions, &failure));
  EXPECT_TRUE(failure.starts_with("ERROR: unable to load libicuuc.so.0.missing (")) << failure;
  // This part of the reason is the dynamic loader's own wording, so it depends on the C library.
  EXPECT_NE(failure.find("libicuuc.so.0.missing: cannot open shared object file"), std::string::npos) << failure;
  EXPECT_TRUE(failure.ends_with("); names and accounting texts are written as received, not in Normalization Form C"))
      << failure;
}

// A library without ICU's functions is refused as well.
TEST(FilterNormalize, LibraryWithoutIcuFunctionsIsReported) {
  IcuFunctions functions{};
  std::string failure;
  // The C library itself can be loaded, so the refusal has to come from looking up the functions.
  EXPECT_FALSE(LoadIcuLibrary("libc.so.6", &functions, &failure));
  EXPECT_TRUE(failure.starts_with("ERROR: unable to load libc.so.6 (")) << failure;
}

}  // namespace
}  // namespace filtertest
