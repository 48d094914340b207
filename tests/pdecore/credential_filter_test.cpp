// The credential format agrees with the filter: what the core encodes, the
// built tarnfilter program decodes into the same text in the PJL header.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "pdecore/Constants.h"
#include "pdecore/CredentialStrings.h"
#include "qxtest/RunProgram.h"

namespace {

using coretest::Str;

// The longest text the core encodes: 85 three-byte letters, 255 bytes.
std::string LongestText() {
  std::string text;
  // This letter takes three bytes in UTF-8, and 85 times 3 is exactly 255.
  for (int i = 0; i < 85; ++i) text += "\u65e5";
  return text;
}

// The text is both the input and the expected result, since the filter has to undo the encoding.
struct FilterCase {
  const char* name;
  std::string text;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

// Takes a user name through both programs: the core encodes it, the digits travel as a job option,
// and the filter's output must show the original text again.
class CredentialAgreesWithFilter : public testing::TestWithParam<FilterCase> {
 protected:
  void SetUp() override {
#ifdef QX_TARNFILTER_PATH
    program_ = QX_TARNFILTER_PATH;
#else
    // A skip raised in SetUp keeps the test body from running, so an empty program path is never
    // launched.
    GTEST_SKIP() << "the tarnfilter target is not part of this build; the filter cross-check needs it";
#endif
  }

  std::string program_;
};

TEST_P(CredentialAgreesWithFilter, FilterWritesTheEncodedUserName) {
  const std::string& text = GetParam().text;
  const auto encoded = CFRef<CFStringRef>::adopt(OVCFStringEncode(Str(text).get()));
  ASSERT_TRUE(encoded);
  coretest::TempPPD ppd(coretest::PPDHeader());
  const std::string options = std::string(kPPDKeywordJobAccount) + "=True " + kOVSettingsKeyUserName + "=" +
                              CFStringToStdString(encoded.get());
  const qxtest::ProgramRun run = qxtest::RunFilterOnOnePage(program_, ppd.path(), options);
  EXPECT_TRUE(run.succeeded()) << options;
  const std::string& output = run.output;
  // The closing quote and line end belong to the search text, so a name that was cut short or has
  // extra characters behind it does not match.
  EXPECT_NE(output.find("@PJL SET LJOBCREDUSERNAME = \"" + text + "\"\n"), std::string::npos) << output;
  EXPECT_NE(output.find("@PJL SET OVPUSERNAME = \"" + text + "\"\n"), std::string::npos) << output;
}

// "Mixed" has a space and "WithPlus" a plus sign, and both must come through whole. "Longest"
// passes 510 digits in one option value.
INSTANTIATE_TEST_SUITE_P(Credential, CredentialAgreesWithFilter,
                         testing::ValuesIn(std::vector<FilterCase>{
                             {"Ascii", "abc"},
                             {"LatinSmallEWithAcute", "\u00e9"},
                             {"Japanese", "\u65e5\u672c"},
                             {"Mixed", "Ren\u00e9e \u65e5\u672c-42"},
                             {"WithPlus", "Zo\u00eb+Jos\u00e9"},
                             {"Longest", LongestText()},
                         }),
                         [](const auto& info) { return info.param.name; });

}  // namespace
