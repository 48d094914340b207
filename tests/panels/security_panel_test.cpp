// The secure print panel through its API on the platform stand-in: first
// use, the secure road into the real filter, the incomplete key at Print and
// at save time, constraints, a PPD without print modes, a stored mode the
// PPD does not offer, and the key kept out of the log.
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "PanelTypedTests.h"
#include "SecurityClasses.h"
#include "SecurityPDE.h"
#include "platform/AppKit/NSAlert.h"
#include "platform/PrintCore/PDEPlugIn.h"

namespace {

using paneltest::Dialog;
using paneltest::Hex;
using paneltest::PPDFile;
using paneltest::Str;

class SecurityPanelTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = RegisterSecurityClasses();
    (void)registered;
    bundle_ = NSBundle::bundleWithPath(Str(paneltest::BundlePath("security-panel")).get());
  }
  void SetUp() override {
    ASSERT_NE(bundle_, nullptr);
    NSAlert::clearShownAlerts();
    NSLogClearLines();
  }
  void TearDown() override { panels_.reset(); }

  SecurityPDE* open(Dialog& dialog) {
    return paneltest::OpenPanel<SecurityPDE>("SecurityPDEPlugIn_A74C2E91_0B6D_4F38_9C25_E1D04B7A3F62", bundle_, dialog,
                                             panels_);
  }

  static NSBundle* bundle_;
  CFRef<CFArrayRef> panels_;
};

NSBundle* SecurityPanelTest::bundle_ = nullptr;

TEST_F(SecurityPanelTest, FirstUseShowsThePPDDefaults) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  SecurityPDE* panel = open(dialog);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(CFStringToStdString(panel->waitModePopUp()->titleOfSelectedItem()), "Print");
  EXPECT_EQ(panel->waitModePopUp()->numberOfItems(), 5);
  EXPECT_EQ(CFStringToStdString(panel->securePasswordEditText()->stringValue()), "");
  EXPECT_FALSE(panel->securePasswordEditText()->isEnabled());
  EXPECT_EQ(*panel->securePasswordStaticText()->textColor(), *NSColor::grayColor());
  EXPECT_EQ(panel->duplicateJobCheckBox()->state(), NSOffState);
  EXPECT_EQ(dialog.stored("OVPrintMode"), "Print");
  EXPECT_EQ(dialog.stored("OVDuplicateJob"), "False");
  EXPECT_EQ(dialog.stored(kOVSettingsKeySecureKey), "");
  EXPECT_EQ(CFStringToStdString(panel->secureTitleStaticText()->stringValue()), "Secure print");
  EXPECT_EQ(CFStringToStdString(panel->securePasswordStaticText()->stringValue()), "Secure print key:");
}

// The fourth mode with key 1234 gives the filter's hold lines.
TEST_F(SecurityPanelTest, SecureModeAndKeyReachTheFilter) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  SecurityPDE* panel = open(dialog);
  ASSERT_TRUE(UserInput::chooseItem(panel->waitModePopUp(), 3));
  EXPECT_TRUE(panel->securePasswordEditText()->isEnabled());
  EXPECT_EQ(*panel->securePasswordStaticText()->textColor(), *NSColor::blackColor());
  paneltest::Retype(panel->securePasswordEditText(), "12a345");
  EXPECT_EQ(CFStringToStdString(panel->securePasswordEditText()->stringValue()), "1234");
  ASSERT_TRUE(panel->shouldPrint());
  EXPECT_EQ(dialog.top("OVPrintMode"), "Secure");
  EXPECT_EQ(dialog.top(kOVSettingsKeySecureKey), Hex("1234"));
  std::string output = dialog.runFilter(ppd.path());
  EXPECT_NE(output.find("@PJL SET HOLD = ON\n"), std::string::npos) << output;
  EXPECT_NE(output.find("@PJL SET HOLDTYPE = PRIVATE\n"), std::string::npos) << output;
  EXPECT_NE(output.find("@PJL SET HOLDKEY = \"1234\"\n"), std::string::npos) << output;
  EXPECT_FALSE(paneltest::LogMentions("1234"));
  EXPECT_FALSE(paneltest::LogMentions(Hex("1234")));
  CFRef<CFDictionaryRef> summary = panel->summaryInfo();
  CFArrayRef order = static_cast<CFArrayRef>(CFDictionaryGetValue(summary.get(), kPDESummaryDisplayOrder));
  ASSERT_EQ(CFArrayGetCount(order), 1);
  EXPECT_EQ(paneltest::Text(CFDictionaryGetValue(summary.get(), CFSTR("Print mode"))), "Secure Print");
}

TEST_F(SecurityPanelTest, ShortKeyRefusesPrintWithTheSaveTimeText) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  SecurityPDE* panel = open(dialog);
  UserInput::chooseItem(panel->waitModePopUp(), 3);
  paneltest::Retype(panel->securePasswordEditText(), "123");
  EXPECT_FALSE(panel->shouldPrint());
  std::vector<NSAlertRecord> alerts = NSAlert::copyShownAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].messageText, "Secure print needs a “Secure print key” of exactly four digits.\n");
  EXPECT_EQ(dialog.top("OVPrintMode"), "<none>");
  EXPECT_EQ(CFStringToStdString(panel->waitModePopUp()->titleOfSelectedItem()), "Secure Print");
}

TEST_F(SecurityPanelTest, SavingWithoutKeyReturnsToTheDefaultMode) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  SecurityPDE* panel = open(dialog);
  UserInput::chooseItem(panel->waitModePopUp(), 3);
  EXPECT_TRUE(panel->saveValuesAndReturnError(nullptr));
  EXPECT_EQ(NSAlert::copyShownAlerts().size(), 1u);
  EXPECT_EQ(dialog.stored("OVPrintMode"), "Print");
  EXPECT_EQ(panel->waitModePopUp()->indexOfSelectedItem(), 0);
  EXPECT_FALSE(panel->securePasswordEditText()->isEnabled());
}

TEST_F(SecurityPanelTest, OtherModesCheckNothingAndKeepTheKey) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  SecurityPDE* panel = open(dialog);
  dialog.store(kOVSettingsKeySecureKey, Hex("42"));
  ASSERT_TRUE(panel->restoreValuesAndReturnError(nullptr));
  UserInput::chooseItem(panel->waitModePopUp(), 2);
  EXPECT_TRUE(panel->shouldPrint());
  EXPECT_TRUE(NSAlert::copyShownAlerts().empty());
  EXPECT_EQ(dialog.top(kOVSettingsKeySecureKey), Hex("42"));
  EXPECT_EQ(dialog.top("OVPrintMode"), "Hold");
}

// A constraint that rules out every print mode disables the pop-up and
// turns its label gray.
TEST_F(SecurityPanelTest, ConstraintOnThePopUpGraysItsLabel) {
  PPDFile ppd(paneltest::MiniPPD("*UIConstraints: *OVDuplicateJob True *OVPrintMode\n"));
  Dialog dialog(&ppd.path());
  SecurityPDE* panel = open(dialog);
  EXPECT_TRUE(panel->waitModePopUp()->isEnabled());
  EXPECT_EQ(*panel->waitModeStaticText()->textColor(), *NSColor::blackColor());
  ASSERT_TRUE(UserInput::click(panel->duplicateJobCheckBox()));
  EXPECT_EQ(dialog.stored("OVDuplicateJob"), "True");
  EXPECT_FALSE(panel->waitModePopUp()->isEnabled());
  EXPECT_EQ(*panel->waitModeStaticText()->textColor(), *NSColor::grayColor());
}

// The shipped PPD keeps "Print" and kept duplicates apart: under "Print" the
// check box is off and disabled; with duplicates kept, "Print" cannot be
// chosen.
TEST_F(SecurityPanelTest, ShippedConstraintKeepsPrintAndDuplicatesApart) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  SecurityPDE* panel = open(dialog);
  EXPECT_FALSE(panel->duplicateJobCheckBox()->isEnabled());
  ASSERT_TRUE(UserInput::chooseItem(panel->waitModePopUp(), 2));
  ASSERT_TRUE(UserInput::click(panel->duplicateJobCheckBox()));
  EXPECT_EQ(dialog.stored("OVDuplicateJob"), "True");
  EXPECT_FALSE(panel->waitModePopUp()->itemAtIndex(0)->isEnabled());
  EXPECT_FALSE(UserInput::chooseItem(panel->waitModePopUp(), 0));
  EXPECT_EQ(dialog.stored("OVPrintMode"), "Hold");
}

TEST_F(SecurityPanelTest, WithoutPrintModesThePopUpIsHiddenAndNothingIsChecked) {
  PPDFile ppd(paneltest::MiniPPD("", false));
  Dialog dialog(&ppd.path());
  SecurityPDE* panel = open(dialog);
  EXPECT_TRUE(panel->waitModePopUp()->isHidden());
  EXPECT_EQ(panel->waitModePopUp()->numberOfItems(), 0);
  EXPECT_FALSE(panel->securePasswordEditText()->isEnabled());
  EXPECT_TRUE(panel->shouldPrint());
  EXPECT_EQ(dialog.stored("OVPrintMode"), "<none>");
  EXPECT_TRUE(paneltest::LogMentions("init Popup Error!"));
  // The print mode has no display text, so the summary leaves it out.
  CFRef<CFDictionaryRef> summary = panel->summaryInfo();
  CFArrayRef order = static_cast<CFArrayRef>(CFDictionaryGetValue(summary.get(), kPDESummaryDisplayOrder));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(CFArrayGetCount(order), 0);
  EXPECT_EQ(CFDictionaryGetCount(summary.get()), 1);
}

struct SecurityPanelTraits {
  using Fixture = SecurityPanelTest;
  using Panel = SecurityPDE;
  static constexpr char kLogPrefix[] = "[Security]";
  static void Act(Panel* panel) { panel->SecurityAction(nullptr); }
};

// What the user sees is what is sent: a stored mode that the PPD does not
// offer gives way to the mode the pop-up shows.
TEST_F(SecurityPanelTest, StoredModeThePPDLacksIsReplacedByTheShownOne) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  SecurityPDE* panel = open(dialog);
  dialog.store("OVPrintMode", "Vault");
  ASSERT_TRUE(panel->restoreValuesAndReturnError(nullptr));
  EXPECT_EQ(CFStringToStdString(panel->waitModePopUp()->titleOfSelectedItem()), "Print");
  EXPECT_EQ(dialog.stored("OVPrintMode"), "Print");
  ASSERT_TRUE(panel->shouldPrint());
  EXPECT_EQ(dialog.top("OVPrintMode"), "Print");
}

TEST_F(SecurityPanelTest, StoredKeyOfFiveDigitsCountsAsNoKey) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  SecurityPDE* panel = open(dialog);
  dialog.store("OVPrintMode", "Secure");
  dialog.store(kOVSettingsKeySecureKey, Hex("12345"));
  ASSERT_TRUE(panel->restoreValuesAndReturnError(nullptr));
  EXPECT_EQ(CFStringToStdString(panel->securePasswordEditText()->stringValue()), "");
  EXPECT_FALSE(panel->shouldPrint());
}

struct OptionTextCase {
  const char* name;
  const char* choice;  // what another pane of the dialog reports for "SecurePass"
  const char* shown;
};

void PrintTo(const OptionTextCase& c, std::ostream* out) { *out << c.name; }

class SecurityOptionText : public SecurityPanelTest, public testing::WithParamInterface<OptionTextCase> {};

// Text that the dialog hands to the key through a changed option keeps the
// typing rules, as stored text does; refused text leaves the key as it was.
TEST_P(SecurityOptionText, IsHeldToTheTypingRules) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  SecurityPDE* panel = open(dialog);
  UserInput::chooseItem(panel->waitModePopUp(), 3);
  paneltest::Retype(panel->securePasswordEditText(), "1234");
  panel->PPDOptionKeyValueDidChange(CFSTR("SecurePass"), Str(GetParam().choice).get());
  EXPECT_EQ(CFStringToStdString(panel->securePasswordEditText()->stringValue()), GetParam().shown);
  EXPECT_EQ(dialog.stored(kOVSettingsKeySecureKey), Hex(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Rules, SecurityOptionText,
                         testing::ValuesIn(std::vector<OptionTextCase>{
                             {"Digits", "5678", "5678"},
                             {"Letters", "abcd", "1234"},
                             {"TooLong", "123456789", "1234"},
                         }),
                         [](const auto& info) { return info.param.name; });

}  // namespace

// The typed tests of every panel, here on this one; the suite's pattern is
// declared in paneltest, where the instantiation must name it.
namespace paneltest {
INSTANTIATE_TYPED_TEST_SUITE_P(Security, PanelTypedTest, SecurityPanelTraits);
}  // namespace paneltest
