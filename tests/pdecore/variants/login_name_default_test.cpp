// The defaults of edit texts in one plug-in variant of the core: built
// against the job accounting variant (QX_EXPECT_LOGIN_NAME 1), whose user
// name field starts with the login name, and against the secure print
// variant (0), whose fields all start empty.
#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "platform/AppKit.h"
#include "platform/Foundation.h"
#include "pdecore/Constants.h"
#include "pdecore/ControlBinding.h"

namespace {

using coretest::PPDHeader;
using coretest::Str;
using coretest::TempPPD;

// Runs setDefaults on a control table with one edit text and checks that the entry's value and the
// field's own text end up the same. The build macro becomes one constant here, so the same rows
// serve both variants: a row states the job accounting result, and the test body swaps in the
// empty string when the constant is false. Both fixtures share the user names set through
// NSSetUserNamesForTesting and pass nulls in TearDown, so a test's names do not carry over to the
// next one.
constexpr bool kExpectLoginName = QX_EXPECT_LOGIN_NAME != 0;

struct EditTextCase {
  const char* name;
  const char* ppdKey;
  bool takesLoginName;  // in the job accounting variant
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const EditTextCase& c, std::ostream* os) { *os << c.name; }

class EditTextDefault : public testing::TestWithParam<EditTextCase> {
 protected:
  // The login name and the full name differ, so a default taken from the wrong one fails the
  // comparison with "jdoe".
  void SetUp() override { NSSetUserNamesForTesting(CFSTR("jdoe"), CFSTR("Jane Doe")); }
  void TearDown() override { NSSetUserNamesForTesting(nullptr, nullptr); }
};

TEST_P(EditTextDefault, IsTheLoginNameOnlyForTheUserNameOfJobAccounting) {
  const EditTextCase& c = GetParam();
  TempPPD ppd(PPDHeader());
  auto field = CFRef<NSTextField*>::adopt(new NSTextField());
  // The field and the entry's value both start with old text, so an empty result shows that
  // setDefaults wrote it and did not just leave an empty field alone.
  field->setStringValue(CFSTR("left over"));
  ControlTableEntry table[2];
  table[0].control = field.get();
  table[0].kind = kEditText;
  table[0].ppdKey = c.ppdKey;
  table[0].value = Str("old");

  setDefaults(ppd.get(), table);

  // && binds tighter than ?:, so both conditions must hold: UserName gives "jdoe" in the job
  // accounting variant and "" in the other, while SectionName gives "" in both.
  const std::string expected = kExpectLoginName && c.takesLoginName ? "jdoe" : "";
  // An empty default is still a string object, not null. The check stops the test before the value
  // is converted.
  ASSERT_NE(table[0].value.get(), nullptr);
  EXPECT_EQ(CFStringToStdString(table[0].value.get()), expected);
  EXPECT_EQ(CFStringToStdString(field->stringValue()), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, EditTextDefault,
                         testing::Values(EditTextCase{"UserName", kOVSettingsKeyUserName, true},
                                         EditTextCase{"SectionName", kOVSettingsKeySectionName, false},
                                         EditTextCase{"SecureKey", kOVSettingsKeySecureKey, false},
                                         EditTextCase{"LoginNameKeyItself", kOVSettingsKeyLoginName, false}),
                         [](const testing::TestParamInfo<EditTextCase>& info) { return info.param.name; });

struct LoginNameCase {
  const char* name;
  std::string loginName;
  std::string expected;  // in the job accounting variant
};

void PrintTo(const LoginNameCase& c, std::ostream* os) { *os << c.name; }

class LoginNameDefault : public testing::TestWithParam<LoginNameCase> {
 protected:
  void TearDown() override { NSSetUserNamesForTesting(nullptr, nullptr); }
};

// The login name keeps the user name field's typing rules (printable ASCII
// without " and +, at most 63 wide): one they refuse leaves the field
// empty, never cut to another name.
TEST_P(LoginNameDefault, KeepsTheTypingRulesOfTheUserNameField) {
  const LoginNameCase& c = GetParam();
  NSSetUserNamesForTesting(Str(c.loginName).get(), CFSTR("Full Name"));
  TempPPD ppd(PPDHeader());
  auto field = CFRef<NSTextField*>::adopt(new NSTextField());
  ControlTableEntry table[2];
  table[0].control = field.get();
  table[0].kind = kEditText;
  // No value is put in this entry, so the string found there afterwards comes from setDefaults.
  table[0].ppdKey = kOVSettingsKeyUserName;

  setDefaults(ppd.get(), table);

  const std::string expected = kExpectLoginName ? c.expected : "";
  ASSERT_NE(table[0].value.get(), nullptr);
  EXPECT_EQ(CFStringToStdString(table[0].value.get()), expected);
  EXPECT_EQ(CFStringToStdString(field->stringValue()), expected);
}

// The lengths 63 and 64 sit on either side of the limit. "j doe~" holds the first and last
// printable ASCII characters, space (0x20) and tilde (0x7E); the tab (0x09) lies below that range
// and the accented letter above it.
INSTANTIATE_TEST_SUITE_P(Names, LoginNameDefault,
                         testing::Values(LoginNameCase{"Plain", "jdoe", "jdoe"},
                                         LoginNameCase{"WithSpaceAndTilde", "j doe~", "j doe~"},
                                         LoginNameCase{"AtTheLimit", std::string(63, 'a'), std::string(63, 'a')},
                                         LoginNameCase{"TooLong", std::string(64, 'a'), ""},
                                         LoginNameCase{"FarTooLong", std::string(300, 'a'), ""},
                                         LoginNameCase{"Quote", "ab\"c", ""}, LoginNameCase{"Plus", "c+d", ""},
                                         LoginNameCase{"NonASCII", "jos\u00e9", ""}, LoginNameCase{"Tab", "a\tb", ""}),
                         [](const testing::TestParamInfo<LoginNameCase>& info) { return info.param.name; });

TEST(LoginNameKey, IsTheBuildSettingOfTheVariant) {
  if (kExpectLoginName) {
    ASSERT_NE(PDECoreLoginNameKey(), nullptr);
    EXPECT_STREQ(PDECoreLoginNameKey(), "orvanta.printers.QX210.userName");
  } else {
    EXPECT_EQ(PDECoreLoginNameKey(), nullptr);
  }
}

}  // namespace
