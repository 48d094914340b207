// The job accounting panel through its API on the platform stand-in: first
// use, the road of one job into the real filter, the refused Print, the
// save-time repair, summaries, label colours, constraints, stored values and
// the panel's life.
#include <gtest/gtest.h>

#include "JobAccountClasses.h"
#include "JobAccountPDE.h"
#include "JobAccountPDEPlugIn.h"
#include "PanelTestSupport.h"
#include "PanelTypedTests.h"
#include "platform/AppKit/NSAlert.h"
#include "platform/PrintCore/PDEPlugIn.h"

namespace {

using paneltest::Dialog;
using paneltest::Hex;
using paneltest::PPDFile;
using paneltest::Str;

// Every test opens the panel through the plug-in, acts on it by UserInput or its API, and then
// reads the controls, the model dictionary (dialog.stored) and the top level that Print copies to
// (dialog.top). User names, defaults, alerts and log are shared by the whole process, so SetUp
// puts them in a known state for each test.
class JobAccountPanelTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // GoogleTest calls SetUpTestSuite once for each suite built on this fixture, the derived ones
    // included; the function-local static keeps the registration to the first call.
    static const bool registered = RegisterJobAccountClasses();
    (void)registered;
    bundle_ = NSBundle::bundleWithPath(Str(paneltest::BundlePath("jobaccount-panel")).get());
  }

  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a null bundle.
    ASSERT_NE(bundle_, nullptr);
    // The short name is the user name field's default; the full name is what the panel stores as
    // the login name.
    NSSetUserNamesForTesting(CFSTR("alice"), CFSTR("Alice Example"));
    // No value means the light appearance. A "Dark" left by a JobAccountLabels case would
    // otherwise colour the labels of later tests.
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("AppleInterfaceStyle"));
    // Tests count the alerts exactly, so one left by an earlier test would make them fail.
    NSAlert::clearShownAlerts();
    NSLogClearLines();
  }
  void TearDown() override {
    // The panel goes while the test names are still set. The test's own Dialog is a local and is
    // already gone by now.
    panels_.reset();
    NSSetUserNamesForTesting(nullptr, nullptr);
  }

  static constexpr char kPlugIn[] = "JobAccountPDEPlugIn_5E1F0C7A_93B2_4D16_8A40_27C9B3E6D815";
  // Passes on the plug-in's answer unchanged, so that a test can tell null from an empty array.
  // Callers do not release the array.
  CFArrayRef panelsFor(Dialog& dialog, CFStringRef type = kPDEPrintDialogType) {
    return paneltest::PanelsFor(kPlugIn, bundle_, dialog, panels_, type);
  }
  // The pointer is borrowed: the panel belongs to the array in panels_ and is not to be used after
  // that is reset.
  JobAccountPDE* open(Dialog& dialog) { return paneltest::OpenPanel<JobAccountPDE>(kPlugIn, bundle_, dialog, panels_); }

  // Static because SetUpTestSuite fills it before any fixture object exists; the typed tests read
  // it as TestFixture::bundle_.
  static NSBundle* bundle_;
  CFRef<CFArrayRef> panels_;
};

NSBundle* JobAccountPanelTest::bundle_ = nullptr;

TEST_F(JobAccountPanelTest, FirstUseShowsTheDefaultsAndTheLoginName) {
  // Declared before the dialog, which is given the address of its path: locals are destroyed in
  // reverse order, so the PPD outlasts the dialog.
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->jobAccountCheckBox()->state(), NSOffState);
  EXPECT_EQ(CFStringToStdString(panel->userNameEditText()->stringValue()), "alice");
  EXPECT_EQ(CFStringToStdString(panel->sectionNameEditText()->stringValue()), "");
  EXPECT_FALSE(panel->userNameEditText()->isEnabled());
  // Nothing has been saved yet: opening the panel is enough to write the defaults to the model.
  EXPECT_EQ(dialog.stored("OVJobAccount"), "False");
  // The user name is stored as hex digits, the check box and the login name as plain text, and an
  // empty field as an empty string.
  EXPECT_EQ(dialog.stored(kOVSettingsKeyUserName), Hex("alice"));
  EXPECT_EQ(dialog.stored(kOVSettingsKeySectionName), "");
  EXPECT_EQ(dialog.stored(kOVSettingsKeyLoginName), "Alice Example");
  EXPECT_EQ(CFStringToStdString(panel->panelKind()), "jobaccount-panel");
  EXPECT_EQ(CFStringToStdString(panel->panelName()), "Job Accounting");
  // Compares the two pointers, not the text: repeated calls must return the same string object.
  EXPECT_EQ(panel->panelName(), panel->panelName());
  CFRef<CFArrayRef> keys = panel->supportedPPDOptionKeys();
  ASSERT_EQ(CFArrayGetCount(keys.get()), 3);
  EXPECT_EQ(paneltest::Text(CFArrayGetValueAtIndex(keys.get(), 1)), "UserName");
  EXPECT_EQ(CFStringToStdString(panel->userNameStaticText()->stringValue()), "User name:");
}

// The Overview's road: tick, clear the login name, type abc, Print; the
// filter's credential lines carry abc.
TEST_F(JobAccountPanelTest, TypedUserNameReachesTheFilter) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  ASSERT_TRUE(UserInput::click(panel->jobAccountCheckBox()));
  EXPECT_EQ(dialog.stored("OVJobAccount"), "True");
  EXPECT_TRUE(panel->userNameEditText()->isEnabled());
  paneltest::Retype(panel->userNameEditText(), "abc");
  ASSERT_TRUE(panel->shouldPrint());
  EXPECT_TRUE(NSAlert::copyShownAlerts().empty());
  // The bytes of "abc" are 61, 62 and 63, hence "616263"; the filter turns them back into text for
  // its PJL lines.
  EXPECT_EQ(dialog.top(kOVSettingsKeyUserName), "616263");
  EXPECT_EQ(dialog.top(kOVSettingsKeySectionName), "");
  std::string output = dialog.runFilter(ppd.path());
  EXPECT_NE(output.find("@PJL SET LJOBCREDUSERNAME = \"abc\"\n"), std::string::npos) << output;
  EXPECT_NE(output.find("@PJL SET OVPUSERNAME = \"abc\"\n"), std::string::npos) << output;
  // The typed name is personal data of the job and must not show up in the system log.
  EXPECT_FALSE(paneltest::LogMentions("abc"));
}

TEST_F(JobAccountPanelTest, EmptyUserNameRefusesPrintWithOneAlertAndCopiesNothing) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  UserInput::click(panel->jobAccountCheckBox());
  paneltest::Retype(panel->userNameEditText(), "");
  EXPECT_FALSE(panel->shouldPrint());
  std::vector<NSAlertRecord> alerts = NSAlert::copyShownAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].messageText,
            "The field “User name” is empty. Job accounting is on, so fill in “User name” before you print.\n");
  // Neither the check box's value nor the login name, which needs no input, has reached the top
  // level, so the check comes before the copying.
  EXPECT_EQ(dialog.top("OVJobAccount"), "<none>");
  EXPECT_EQ(dialog.top(kOVSettingsKeyLoginName), "<none>");
  // A refused Print leaves the choice as it was, unlike a save, which switches job accounting off.
  EXPECT_EQ(panel->jobAccountCheckBox()->state(), NSOnState);
}

TEST_F(JobAccountPanelTest, SavingWithoutUserNameSwitchesJobAccountingOff) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  UserInput::click(panel->jobAccountCheckBox());
  paneltest::Retype(panel->userNameEditText(), "");
  // Saving succeeds even though it has to repair the values; the user learns of the repair from
  // the alert alone.
  EXPECT_TRUE(panel->saveValuesAndReturnError(nullptr));
  std::vector<NSAlertRecord> alerts = NSAlert::copyShownAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].messageText, "Job accounting needs a “User name”, and none was entered.\n");
  EXPECT_EQ(panel->jobAccountCheckBox()->state(), NSOffState);
  EXPECT_EQ(dialog.stored("OVJobAccount"), "False");
  // The repair has to refresh the controls as well as the stored value, or the field would stay
  // open with job accounting off.
  EXPECT_FALSE(panel->userNameEditText()->isEnabled());
  EXPECT_EQ(*panel->userNameStaticText()->textColor(), *NSColor::grayColor());
}

TEST_F(JobAccountPanelTest, JobAccountingOffPrintsWhateverTheFieldsHold) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  // The field is disabled while job accounting is off, so the empty name comes in through the
  // model and a restore instead of by typing.
  dialog.store(kOVSettingsKeyUserName, "");
  ASSERT_TRUE(panel->restoreValuesAndReturnError(nullptr));
  EXPECT_TRUE(panel->shouldPrint());
  EXPECT_TRUE(NSAlert::copyShownAlerts().empty());
  // Print copies the options with job accounting off too: "False" and an empty name, not absent
  // keys.
  EXPECT_EQ(dialog.top("OVJobAccount"), "False");
  EXPECT_EQ(dialog.top(kOVSettingsKeyUserName), "");
}

TEST_F(JobAccountPanelTest, SummaryHasOneLineOffAndThreeOn) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  CFRef<CFDictionaryRef> off = panel->summaryInfo();
  // The order array belongs to the dictionary and is not released here; it is valid only while
  // that summary is held.
  CFArrayRef order = static_cast<CFArrayRef>(CFDictionaryGetValue(off.get(), kPDESummaryDisplayOrder));
  ASSERT_EQ(CFArrayGetCount(order), 1);
  EXPECT_EQ(paneltest::Text(CFDictionaryGetValue(off.get(), CFSTR("Job accounting"))), "Off");

  UserInput::click(panel->jobAccountCheckBox());
  CFRef<CFDictionaryRef> on = panel->summaryInfo();
  order = static_cast<CFArrayRef>(CFDictionaryGetValue(on.get(), kPDESummaryDisplayOrder));
  ASSERT_EQ(CFArrayGetCount(order), 3);
  EXPECT_EQ(paneltest::Text(CFArrayGetValueAtIndex(order, 0)), "Job accounting");
  EXPECT_EQ(paneltest::Text(CFArrayGetValueAtIndex(order, 1)), "User name");
  EXPECT_EQ(paneltest::Text(CFArrayGetValueAtIndex(order, 2)), "Department");
  EXPECT_EQ(paneltest::Text(CFDictionaryGetValue(on.get(), CFSTR("Job accounting"))), "On");
  EXPECT_EQ(paneltest::Text(CFDictionaryGetValue(on.get(), CFSTR("User name"))), "alice");
}

struct AppearanceCase {
  const char* name;
  const char* style;  // null: light
  bool on;
  // A function and not a colour, so that the colour is asked for when the test runs and not while
  // the case table is being built.
  const NSColor* (*colour)();
};

// GoogleTest finds this by argument type; without it a failing case would be printed as raw bytes.
void PrintTo(const AppearanceCase& c, std::ostream* out) { *out << c.name; }

class JobAccountLabels : public JobAccountPanelTest, public testing::WithParamInterface<AppearanceCase> {};

TEST_P(JobAccountLabels, FollowTheAppearanceAndTheCheckBox) {
  // Set before the panel opens, so that its first refresh already sees the appearance. A null
  // style keeps the state SetUp made.
  if (GetParam().style != nullptr) {
    NSUserDefaults::standardUserDefaults()->setObject(Str(GetParam().style).get(), CFSTR("AppleInterfaceStyle"));
  }
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  if (GetParam().on) UserInput::click(panel->jobAccountCheckBox());
  EXPECT_EQ(*panel->userNameStaticText()->textColor(), *GetParam().colour());
  EXPECT_EQ(*panel->sectionNameStaticText()->textColor(), *GetParam().colour());
}

// With the check box off the labels are grey in both appearances; only with it on does the style
// choose white or black. The names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Appearance, JobAccountLabels,
                         testing::ValuesIn(std::vector<AppearanceCase>{
                             {"DarkOn", "Dark", true, &NSColor::whiteColor},
                             {"LightOn", nullptr, true, &NSColor::blackColor},
                             {"DarkOff", "Dark", false, &NSColor::grayColor},
                             {"LightOff", nullptr, false, &NSColor::grayColor},
                         }),
                         [](const auto& info) { return info.param.name; });

// A constraint on "OVJobAccount" acts on the check box alone; the fields
// follow its state.
TEST_F(JobAccountPanelTest, ConstraintDisablesTheCheckBoxAndMovesItOff) {
  // The pair OVColour True and OVJobAccount True is forbidden, so once OVColour is True only
  // "False" is left for job accounting.
  PPDFile ppd(paneltest::MiniPPD("*UIConstraints: *OVColour True *OVJobAccount True\n"));
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  UserInput::click(panel->jobAccountCheckBox());
  EXPECT_TRUE(panel->jobAccountCheckBox()->isEnabled());
  // The model holds the new value before the panel is told of it, so a refresh that judges the
  // constraints from the model sees OVColour as True.
  dialog.store("OVColour", "True");
  panel->PPDOptionKeyValueDidChange(CFSTR("OVColour"), CFSTR("True"));
  EXPECT_FALSE(panel->jobAccountCheckBox()->isEnabled());
  EXPECT_EQ(panel->jobAccountCheckBox()->state(), NSOffState);
  EXPECT_EQ(dialog.stored("OVJobAccount"), "False");
  EXPECT_FALSE(panel->userNameEditText()->isEnabled());
}

// A constraint that rules job accounting off out: the check box is on and
// disabled, and the fields, which follow its state, are enabled.
TEST_F(JobAccountPanelTest, ConstraintHoldingTheCheckBoxOnLeavesTheFieldsEnabled) {
  PPDFile ppd(paneltest::MiniPPD("*UIConstraints: *OVColour True *OVJobAccount False\n"));
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  dialog.store("OVColour", "True");
  panel->PPDOptionKeyValueDidChange(CFSTR("OVColour"), CFSTR("True"));
  EXPECT_FALSE(panel->jobAccountCheckBox()->isEnabled());
  // No click took place: the panel opened with the box off, and the constraint alone moved it on
  // and stored "True".
  EXPECT_EQ(panel->jobAccountCheckBox()->state(), NSOnState);
  EXPECT_EQ(dialog.stored("OVJobAccount"), "True");
  EXPECT_TRUE(panel->userNameEditText()->isEnabled());
  EXPECT_TRUE(panel->sectionNameEditText()->isEnabled());
}

TEST_F(JobAccountPanelTest, RestorePrefersStoredValues) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  dialog.store("OVJobAccount", "True");
  dialog.store(kOVSettingsKeyUserName, Hex("bob"));
  dialog.store(kOVSettingsKeySectionName, Hex("Sales"));
  ASSERT_TRUE(panel->restoreValuesAndReturnError(nullptr));
  EXPECT_EQ(panel->jobAccountCheckBox()->state(), NSOnState);
  EXPECT_EQ(CFStringToStdString(panel->userNameEditText()->stringValue()), "bob");
  EXPECT_EQ(CFStringToStdString(panel->sectionNameEditText()->stringValue()), "Sales");
}

struct StoredTextCase {
  const char* name;
  std::string stored;  // as the model dictionary holds it
  // The text expected in the field after the restore, from which the test also derives the value
  // expected in the model.
  std::string shown;
};

void PrintTo(const StoredTextCase& c, std::ostream* out) { *out << c.name; }

class JobAccountStoredText : public JobAccountPanelTest, public testing::WithParamInterface<StoredTextCase> {};

// Stored text read into the field keeps the typing rules; text they refuse
// counts as no value and the field keeps what it had.
TEST_P(JobAccountStoredText, IsHeldToTheTypingRules) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  dialog.store(kOVSettingsKeyUserName, GetParam().stored);
  ASSERT_TRUE(panel->restoreValuesAndReturnError(nullptr));
  EXPECT_EQ(CFStringToStdString(panel->userNameEditText()->stringValue()), GetParam().shown);
  // The model ends up matching the field, so refused text does not stay stored: for TooLong, 64
  // letters go in and the hex of "alice" is there afterwards.
  EXPECT_EQ(dialog.stored(kOVSettingsKeyUserName), GetParam().shown.empty() ? std::string() : Hex(GetParam().shown));
}

// The limit lies between 63 characters, taken, and 64, refused. Empty text counts as a value and
// clears the field, whereas refused text leaves "alice". In NotAscii the escape \xBC ends at the
// r, which is no hex digit.
INSTANTIATE_TEST_SUITE_P(Rules, JobAccountStoredText,
                         testing::ValuesIn(std::vector<StoredTextCase>{
                             {"Accepted", Hex("carol"), "carol"},
                             {"Empty", "", ""},
                             {"Longest", Hex(std::string(63, 'x')), std::string(63, 'x')},
                             {"TooLong", Hex(std::string(64, 'x')), "alice"},
                             {"RefusedQuote", Hex("a\"b"), "alice"},
                             {"RefusedPlus", Hex("a+b"), "alice"},
                             {"NotAscii", Hex("J\xC3\xBCrgen"), "alice"},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST_F(JobAccountPanelTest, LoginNameIsWrittenOnEveryRefresh) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  // Opening has already written the login name; without removing it the check below would pass on
  // the old value.
  CFDictionaryRemoveValue(dialog.model(), CFSTR("orvanta.printers.QX210.loginName"));
  panel->willShow();
  EXPECT_EQ(dialog.stored(kOVSettingsKeyLoginName), "Alice Example");
}

TEST_F(JobAccountPanelTest, PaperChangeRefreshes) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  open(dialog);
  CFDictionaryRemoveValue(dialog.model(), CFSTR("orvanta.printers.QX210.loginName"));
  PMPaper paper = nullptr;
  PMPaperMargins margins{10, 10, 10, 10};
  ASSERT_EQ(PMPaperCreateCustom(dialog.printer(), CFSTR("Card"), CFSTR("Card"), 300, 400, &margins, &paper), noErr);
  // The panel is not called directly here: the change of paper in the print settings must itself
  // bring about the refresh, which the rewritten login name proves.
  PMPrintSettingsChangeDestinationPaper(dialog.settings(), paper);
  // The test created the paper and so gives up its own reference.
  PMRelease(paper);
  EXPECT_EQ(dialog.stored(kOVSettingsKeyLoginName), "Alice Example");
}

TEST_F(JobAccountPanelTest, UnknownOptionOnlyRefreshes) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  panel->PPDOptionKeyValueDidChange(CFSTR("Duplex"), CFSTR("DuplexNoTumble"));
  EXPECT_EQ(panel->jobAccountCheckBox()->state(), NSOffState);
  EXPECT_EQ(dialog.stored("OVJobAccount"), "False");
}

TEST_F(JobAccountPanelTest, NoPanelWithoutAPPDAndNoneForAnotherDialog) {
  Dialog withoutPPD(nullptr);
  // The two refusals differ: without a PPD the answer is null, for an unknown dialog type it is an
  // array with no panels.
  EXPECT_EQ(panelsFor(withoutPPD), nullptr);
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  CFArrayRef panels = panelsFor(dialog, CFSTR("8A3D1B2C-0000-0000-0000-000000000000"));
  ASSERT_NE(panels, nullptr);
  EXPECT_EQ(CFArrayGetCount(panels), 0);
}

struct JobAccountPanelTraits {
  using Fixture = JobAccountPanelTest;
  using Panel = JobAccountPDE;
  // Joined to the step's name without a space, so the typed test expects lines such as
  // "[JobAccount]updateUI".
  static constexpr char kLogPrefix[] = "[JobAccount]";
  static void Act(Panel* panel) { panel->JobAccountAction(nullptr); }
};

// The field lets go of its row before the panel goes: typing on into it
// afterwards touches nothing of the panel.
TEST_F(JobAccountPanelTest, DestroyingThePanelWhileAFieldIsEditedIsSafe) {
  PPDFile ppd;
  Dialog dialog(&ppd.path());
  JobAccountPDE* panel = open(dialog);
  UserInput::click(panel->jobAccountCheckBox());
  // The test's own reference keeps the field alive once the panel has released it; the typing
  // after the reset needs a living field.
  CFRef<NSTextField*> field = CFRef<NSTextField*>::retain(panel->userNameEditText());
  ASSERT_TRUE(UserInput::beginEditing(field.get()));
  UserInput::type("x");
  panels_.reset();
  UserInput::type("yz");
  EXPECT_TRUE(UserInput::endEditing());
  // With the editing ended, the shared field editor must not keep a delegate, since it outlives
  // the field and the panel.
  EXPECT_EQ(NSFieldEditor()->delegate(), nullptr);
}

}  // namespace

// The typed tests of every panel, here on this one; the suite's pattern is
// declared in paneltest, where the instantiation must name it.
namespace paneltest {
// Runs the shared test on JobAccountPanelTest as its base class, so this fixture's SetUp and
// TearDown apply to it as well.
INSTANTIATE_TYPED_TEST_SUITE_P(JobAccount, PanelTypedTest, JobAccountPanelTraits);
}  // namespace paneltest
