// printdialog with both panel bundles, driven in process as its command line
// would drive it, on ppd/QX210.ppd with the real filter behind --filter:
// actions the dialog cannot take, typing the fields' rules drop or refuse,
// the login name as the user name's default, a stored value the refresh
// repairs, and the settings a refused Print leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SettingsFile.h"
#include "platform/Foundation.h"
#include "qxtest/PPD.h"
#include "qxtest/PrintDialogRun.h"

namespace {

namespace fs = std::filesystem;
using printdialog::ExitStatus;
using testing::HasSubstr;
using testing::Not;

const std::string kPPD = qxtest::ShippedPPDPath();
const std::string kSample = QX_SOURCE_DIR "/examples/sample.ps";

using qxtest::ReadFile;
using qxtest::RunResult;

class PrintDialogPanels : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = qxtest::MakeTestFolder("qx-dialog-panels-");
    output_ = (dir_ / "job.prn").string();
    settings_ = (dir_ / "settings.plist").string();
    NSSetUserNamesForTesting(CFSTR("alice"), CFSTR("Alice Example"));
  }
  void TearDown() override {
    NSSetUserNamesForTesting(nullptr, nullptr);
    fs::remove_all(dir_);
  }

  // printdialog with both bundles on the QX210 PPD, then arguments.
  static RunResult run(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"--plugins", QX_PLUGIN_BUILD_DIR, "--ppd", kPPD, "--appearance", "light"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return qxtest::RunInProcess(all);
  }

  // The arguments, then Print into the real filter writing output_.
  std::vector<std::string> printing(std::vector<std::string> arguments) const {
    arguments.insert(arguments.end(), {"--print", kSample, "--filter", QX_TARNFILTER_PATH, "--output", output_});
    return arguments;
  }

  // The top-level keys of the settings file's print settings.
  std::vector<std::string> topLevelKeys() const {
    const std::string bytes = ReadFile(settings_);
    const printdialog::StoredSettings stored =
        printdialog::StoredSettingsFromBytes(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    std::vector<std::string> keys;
    CFArrayRef list = nullptr;
    if (!stored.settings || PMPrintSettingsCopyKeys(stored.settings.get(), &list) != noErr) {
      return keys;
    }
    auto owned = CFRef<CFArrayRef>::adopt(list);
    for (CFTypeRef key : owned->values()) {
      keys.push_back(CFStringToStdString(static_cast<CFStringRef>(key)));
    }
    return keys;
  }

  fs::path dir_;
  std::string output_;
  std::string settings_;
};

// ------------------------------------------------------------ actions the dialog cannot take

struct RefusedCase {
  const char* name;
  std::vector<std::string> actions;
  const char* told;   // the line on standard error
  const char* shown;  // what --show then shows
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedAction : public PrintDialogPanels, public testing::WithParamInterface<RefusedCase> {};

// The action is told, the run goes on (--show shows the outcome), Print
// prints nothing and the run ends with its own status.
TEST_P(RefusedAction, IsAnErrorAndNothingIsPrinted) {
  const RefusedCase& c = GetParam();
  std::vector<std::string> arguments = c.actions;
  arguments.push_back("--show");
  const RunResult r = run(printing(arguments));
  EXPECT_EQ(r.status, ExitStatus::kActionRefused) << r.err;
  EXPECT_THAT(r.err, HasSubstr(std::string("printdialog: ") + c.told + "\n"));
  EXPECT_THAT(r.err, HasSubstr("1 action was not taken; nothing was printed\n"));
  EXPECT_THAT(r.out, HasSubstr(c.shown));
  EXPECT_FALSE(fs::exists(output_));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, RefusedAction,
    testing::Values(
        RefusedCase{"ItemRuledOutByTheConstraints",
                    {"--choose", "OVPrintMode=Hold", "--click", "OVDuplicateJob", "--choose", "OVPrintMode=Print"},
                    "--choose OVPrintMode=Print: not taken: the item is disabled, ruled out by the PPD's constraints "
                    "with the other choices",
                    "OVPrintMode: pop-up Hold \"Hold\" (disabled items: Print)\n"},
        RefusedCase{"DisabledCheckBox",
                    {"--click", "OVDuplicateJob"},
                    "--click OVDuplicateJob: not taken: the check box is disabled",
                    "OVDuplicateJob: check box \"Keep duplicate held jobs\" off, disabled\n"},
        RefusedCase{"TypeIntoADisabledField",
                    {"--type", "UserName=bob"},
                    "--type UserName: not taken: the field is disabled",
                    "UserName: text field \"alice\" black, disabled\n"},
        RefusedCase{"PasteIntoTheKeyOfAnotherMode",
                    {"--paste", "SecurePass=1234"},
                    "--paste SecurePass: not taken: the field is disabled",
                    "SecurePass: secure field \"\" black, disabled\n"},
        RefusedCase{"ClearADisabledField",
                    {"--clear", "UserName"},
                    "--clear UserName: not taken: the field is disabled",
                    "UserName: text field \"alice\" black, disabled\n"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// ------------------------------------------------------------ typing the rules drop or refuse

struct TypingCase {
  const char* name;
  std::vector<std::string> actions;
  const char* told;  // the line on standard error, or empty for none
  const char* line;  // a line of the printed job
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class Typing : public PrintDialogPanels, public testing::WithParamInterface<TypingCase> {};

const std::string kWidePaste(100 * 1024, 'x');

// What a person sees the field do is told, with what the field holds (the
// key masked); the exit status stays, and the job carries the field's text.
TEST_P(Typing, ThatTheRulesDropOrRefuseIsToldAndTheJobPrintsWhatTheFieldHolds) {
  const TypingCase& c = GetParam();
  const RunResult r = run(printing(c.actions));
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  if (*c.told != '\0') {
    EXPECT_THAT(r.err, HasSubstr(std::string("printdialog: ") + c.told + "\n"));
  } else {
    EXPECT_THAT(r.err, Not(HasSubstr("typing rules")));
  }
  EXPECT_THAT(ReadFile(output_), HasSubstr(std::string(c.line) + "\n"));
  EXPECT_THAT(r.err, Not(HasSubstr("1234")));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Typing,
    testing::Values(
        TypingCase{"FifthDigitOfTheKey",
                   {"--choose", "OVPrintMode=Secure", "--type", "SecurePass=12345"},
                   "--type SecurePass: the field's typing rules dropped or refused some of the input; it holds "
                   "\"****\"",
                   "@PJL SET HOLDKEY = \"1234\""},
        TypingCase{"LettersInTheKey",
                   {"--choose", "OVPrintMode=Secure", "--type", "SecurePass=1a2b3c4"},
                   "--type SecurePass: the field's typing rules dropped or refused some of the input; it holds "
                   "\"****\"",
                   "@PJL SET HOLDKEY = \"1234\""},
        TypingCase{"QuoteAndPlusInTheUserName",
                   {"--click", "OVJobAccount", "--clear", "UserName", "--type", "UserName=a\"b+c"},
                   "--type UserName: the field's typing rules dropped or refused some of the input; it holds \"abc\"",
                   "@PJL SET LJOBCREDUSERNAME = \"abc\""},
        TypingCase{"PasteTooWideForTheUserName",
                   {"--click", "OVJobAccount", "--paste", "UserName=" + kWidePaste},
                   "--paste UserName: the field's typing rules dropped or refused some of the input; it holds "
                   "\"alice\"",
                   "@PJL SET LJOBCREDUSERNAME = \"alice\""},
        TypingCase{"AllTaken",
                   {"--click", "OVJobAccount", "--clear", "UserName", "--type", "UserName=bob", "--paste",
                    "SectionName=Sales"},
                   "",
                   "@PJL SET LJOBCREDDEPTID = \"Sales\""}),
    [](const testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

// ------------------------------------------------------------ the login name

struct LoginNameCase {
  const char* name;
  std::string loginName;
  const char* shown;  // the user name field at first use
};

void PrintTo(const LoginNameCase& c, std::ostream* os) { *os << c.name; }

class LoginName : public PrintDialogPanels, public testing::WithParamInterface<LoginNameCase> {};

// A login name the user name field's rules refuse leaves the field empty,
// so that Print with job accounting on is refused instead of sending a job
// without a user name.
TEST_P(LoginName, TheFieldsRulesRefuseLeavesItEmptyAndPrintIsRefused) {
  const LoginNameCase& c = GetParam();
  NSSetUserNamesForTesting(CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(c.loginName)).get(), nullptr);
  const RunResult r = run(printing({"--click", "OVJobAccount", "--show"}));
  EXPECT_EQ(r.status, ExitStatus::kPrintRefused) << r.err;
  EXPECT_THAT(r.out, HasSubstr(std::string("UserName: text field \"") + c.shown + "\" black\n"));
  EXPECT_THAT(r.err, HasSubstr("alert: The field “User name” is empty."));
  EXPECT_FALSE(fs::exists(output_));
}

INSTANTIATE_TEST_SUITE_P(Names, LoginName,
                         testing::Values(LoginNameCase{"TooLong", std::string(300, 'a'), ""},
                                         LoginNameCase{"Quote", "ab\"c", ""}, LoginNameCase{"Plus", "c+d", ""},
                                         LoginNameCase{"NonASCII", "jos\u00e9", ""}),
                         [](const testing::TestParamInfo<LoginNameCase>& info) { return info.param.name; });

TEST_F(PrintDialogPanels, ALoginNameTheRulesTakeIsTheUserName) {
  NSSetUserNamesForTesting(CFSTR("j doe"), nullptr);
  const RunResult r = run(printing({"--click", "OVJobAccount"}));
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  EXPECT_THAT(ReadFile(output_), HasSubstr("@PJL SET LJOBCREDUSERNAME = \"j doe\"\n"));
}

// ------------------------------------------------------------ stored values and refused Prints

// A stored mode the pop-up does not have is replaced by the one it shows;
// the constraints judge that pair too, so that the settings never hold
// print mode Print with duplicate jobs kept, which the PPD forbids.
TEST_F(PrintDialogPanels, ARepairedValueIsJudgedByTheConstraints) {
  ASSERT_EQ(run({"--settings", settings_}).status, ExitStatus::kSuccess);
  std::string text = ReadFile(settings_);
  for (const auto& [key, value] : {std::pair{"OVPrintMode", "Print"}, std::pair{"OVDuplicateJob", "False"}}) {
    const std::string stored = std::string("<key>") + key + "</key>\n\t\t\t\t<string>" + value + "</string>";
    const size_t at = text.find(stored);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, stored.size(),
                 std::string("<key>") + key + "</key>\n\t\t\t\t<string>" +
                     (std::string(key) == "OVPrintMode" ? "Bogus" : "True") + "</string>");
  }
  std::ofstream(settings_, std::ios::binary | std::ios::trunc) << text;

  // Creation alone, with no later refresh, writes the settings back.
  ASSERT_EQ(run({"--settings", settings_}).status, ExitStatus::kSuccess);
  const std::string saved = ReadFile(settings_);
  EXPECT_THAT(saved, HasSubstr("<key>OVPrintMode</key>\n\t\t\t\t<string>Print</string>"));
  EXPECT_THAT(saved, HasSubstr("<key>OVDuplicateJob</key>\n\t\t\t\t<string>False</string>"));

  const RunResult r = run({"--settings", settings_, "--show", "--print", kSample, "--dump-options"});
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  EXPECT_THAT(r.out, HasSubstr("OVPrintMode: pop-up Print \"Print\"\n"));
  EXPECT_THAT(r.out, HasSubstr("OVDuplicateJob: check box \"Keep duplicate held jobs\" off, disabled\n"));
  EXPECT_THAT(r.out, HasSubstr("\nOVDuplicateJob=False\n"));
}

// Job accounting passes and copies the model dictionary, the secure print
// panel refuses its three-digit key: the settings keep no job option of
// that Print at their top level, the partial key least of all.
TEST_F(PrintDialogPanels, ARefusedPrintLeavesNoJobOptionsInTheSettings) {
  const RunResult r =
      run(printing({"--settings", settings_, "--choose", "OVPrintMode=Secure", "--type", "SecurePass=123"}));
  ASSERT_EQ(r.status, ExitStatus::kPrintRefused) << r.err;
  EXPECT_EQ(topLevelKeys(), std::vector<std::string>{"QX210"});
  EXPECT_THAT(ReadFile(settings_), HasSubstr("<key>orvanta.printers.QX210.secureKey</key>"));

  // A later Print that goes out leaves its options, as the dialog does.
  ASSERT_EQ(run(printing({"--settings", settings_, "--type", "SecurePass=4"})).status, ExitStatus::kSuccess);
  EXPECT_THAT(topLevelKeys(), testing::Contains("orvanta.printers.QX210.secureKey"));
  const RunResult refused = run(printing({"--settings", settings_, "--clear", "SecurePass"}));
  ASSERT_EQ(refused.status, ExitStatus::kPrintRefused) << refused.err;
  EXPECT_THAT(topLevelKeys(), testing::Contains("orvanta.printers.QX210.secureKey"));
}

}  // namespace
