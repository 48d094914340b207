// The rewrites of single lines: border correction, the text tests, and
// what the options turn on.
#include "filter/pass_through.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "filter/constants.h"
#include "filter/job_options.h"
#include "filter/line_text.h"

namespace tarnfilter {
namespace {

using namespace std::string_literals;

struct BorderCase {
  const char* name;
  float scale_before;
  std::string line;
  std::string after;
  float scale_after;
};

const BorderCase kBorderCases[] = {
    {"MovesRectangleInward", 0.5f, "10 20 100 200 ESPrs\n", "12.00 22.00 96.00 196.00 ESPrs\r\n", 0.5f},
    {"UnscaledPage", 1.0f, "10 20 100 200 ESPrs\n", "11.00 21.00 98.00 198.00 ESPrs\r\n", 1.0f},
    {"CrLineEndBecomesCrLf", 1.0f, "0 0 10 10 ESPrs\r", "1.00 1.00 8.00 8.00 ESPrs\r\n", 1.0f},
    // In double precision these would print as 3.00 and 4.67.
    {"SinglePrecisionArithmetic", 0.5f, "1.005 2.675 100 200 ESPrs\n", "3.01 4.68 96.00 196.00 ESPrs\r\n", 0.5f},
    {"ZeroWidthUnchanged", 1.0f, "10 20 0 200 ESPrs\n", "10 20 0 200 ESPrs\n", 1.0f},
    {"ZeroHeightUnchanged", 1.0f, "10 20 100 0 ESPrs\n", "10 20 100 0 ESPrs\n", 1.0f},
    {"FewerNumbersUnchanged", 1.0f, "10 20 100 ESPrs\n", "10 20 100 ESPrs\n", 1.0f},
    {"NotFollowedByLineEndUnchanged", 1.0f, "10 20 100 200 ESPrs x\n", "10 20 100 200 ESPrs x\n", 1.0f},
    {"NoLineEndUnchanged", 1.0f, "10 20 100 200 ESPrs", "10 20 100 200 ESPrs", 1.0f},
    {"AfterNulUnchanged", 1.0f, "10 20 100 200 \0ESPrs\n"s, "10 20 100 200 \0ESPrs\n"s, 1.0f},
    {"TranslateScaleSetsScale", 1.0f, "0 0 translate 0.5 0.5 scale\n", "0 0 translate 0.5 0.5 scale\n", 0.5f},
    {"ThreeNumbersAreEnough", 1.0f, "5 5 translate 0.25 scale\n", "5 5 translate 0.25 scale\n", 0.25f},
    {"TwoNumbersKeepScale", 0.5f, "5 5 translate scale\n", "5 5 translate scale\n", 0.5f},
    {"NeedsBothWords", 1.0f, "5 5 translate 0.25 0.25\n", "5 5 translate 0.25 0.25\n", 1.0f},
    {"WordsAfterNulDoNotCount", 1.0f, "5 5 translate 0.25 \0scale\n"s, "5 5 translate 0.25 \0scale\n"s, 1.0f},
};

class CorrectBorderTest : public ::testing::TestWithParam<BorderCase> {};

TEST_P(CorrectBorderTest, RewritesTheLine) {
  const BorderCase& c = GetParam();
  char buffer[kLineBufferSize];
  float scale = c.scale_before;
  EXPECT_EQ(std::string(CorrectBorder(c.line, buffer, &scale)), c.after);
  EXPECT_EQ(scale, c.scale_after);
}

INSTANTIATE_TEST_SUITE_P(FilterBorder, CorrectBorderTest, ::testing::ValuesIn(kBorderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterBorder, HugeNumbersStillFitTheLineBuffer) {
  char buffer[kLineBufferSize];
  float scale = 1e-30f;
  std::string_view after = CorrectBorder("-3.4e38 -3.4e38 3.4e38 3.4e38 ESPrs\n", buffer, &scale);
  EXPECT_LT(after.size(), kLineBufferSize);
  EXPECT_EQ(std::strlen(buffer), after.size());
  EXPECT_TRUE(after.ends_with(" ESPrs\r\n"));
}

struct SettingsCase {
  const char* name;
  const char* options;
  bool border;
  std::optional<int32_t> copies;
};

const SettingsCase kSettingsCases[] = {
    {"Nothing", "", false, std::nullopt},
    {"BorderTrueAnyCase", "com.apple.print.PrintSettings.PMBorder..b.=TRUE", true, std::nullopt},
    {"BorderOtherWord", "com.apple.print.PrintSettings.PMBorder..b.=yes", false, std::nullopt},
    {"HeldWithCopies", "OVPrintMode=Secure com.apple.print.PrintSettings.PMCopies..n.=3", false, 3},
    {"ModeNameAnyCase", "ovprintmode=hold com.apple.print.printsettings.pmcopies..n.=2", false, 2},
    {"PrintModeNoBlock", "OVPrintMode=print com.apple.print.PrintSettings.PMCopies..n.=3", false, std::nullopt},
    {"OneCopyNoBlock", "OVPrintMode=Store com.apple.print.PrintSettings.PMCopies..n.=1", false, std::nullopt},
    {"NoModeNoBlock", "com.apple.print.PrintSettings.PMCopies..n.=3", false, std::nullopt},
    {"NoCopiesNoBlock", "OVPrintMode=Proof", false, std::nullopt},
    {"AnyOtherModeHolds", "OVPrintMode=Later com.apple.print.PrintSettings.PMCopies..n.=4x", false, 4},
};

class PassThroughSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(PassThroughSettingsTest, ReadsTheOptions) {
  const SettingsCase& c = GetParam();
  JobOptions options(c.options);
  PassThroughSettings settings = ReadPassThroughSettings(options.count(), options.options());
  EXPECT_EQ(settings.border, c.border);
  EXPECT_EQ(settings.collated_copies, c.copies);
}

INSTANTIATE_TEST_SUITE_P(FilterPassThroughSettings, PassThroughSettingsTest, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterLineText, ContainsLooksOnlyBeforeTheFirstNul) {
  constexpr LineNeedle kNeedle("%RBINumCopies:");
  EXPECT_TRUE(LineContains("ab%RBINumCopies: 1\n\0%RBINumCopies:"s, kNeedle));
  EXPECT_FALSE(LineContains("ab\0%RBINumCopies: 1\n"s, kNeedle));
  EXPECT_FALSE(LineContains("%RBINumCopies", kNeedle));
  EXPECT_TRUE(LineContains("%RBINumCopies:", kNeedle));
}

}  // namespace
}  // namespace tarnfilter
