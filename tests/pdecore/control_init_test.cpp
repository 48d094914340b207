// Control initialisation and the binding of control table rows to the PPD,
// on real PPDs, a real plug-in bundle with its strings table and real
// controls driven by simulated user input.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/AppKit.h"
#include "platform/Foundation.h"
#include "pdecore/ControlBinding.h"

namespace {

namespace fs = std::filesystem;
using coretest::PPDHeader;
using coretest::Str;
using coretest::TempPPD;

// The options cover the cases the tests need: a default that is not the first choice (Secure,
// index 1), a Boolean with an empty default, a PickOne without True and False, and a choice text
// that is not UTF-8. The raw string is broken off around the byte 0xFF because escapes mean
// nothing inside it, and the byte stands in a literal of its own because a following "d" would be
// read as one more hex digit.
const std::string kPanelPPD = PPDHeader() + R"PPD(
*OpenUI *OVJobAccount/Job Accounting: Boolean
*DefaultOVJobAccount: False
*OVJobAccount False/Disabled: ""
*OVJobAccount True/Enabled: ""
*CloseUI: *OVJobAccount
*OpenUI *OVPrintMode/Print Mode: PickOne
*DefaultOVPrintMode: Secure
*OVPrintMode Normal/Normal Print: ""
*OVPrintMode Secure/Secure Print: ""
*OVPrintMode Hold/Hold Print: ""
*CloseUI: *OVPrintMode
*OpenUI *OVStaple/Staple: PickOne
*DefaultOVStaple: None
*OVStaple None/No Staple: ""
*OVStaple Staple/Staple: ""
*CloseUI: *OVStaple
*OpenUI *OVEmptyDefault/Empty Default: Boolean
*DefaultOVEmptyDefault: ""
*OVEmptyDefault False/Off: ""
*OVEmptyDefault True/On: ""
*CloseUI: *OVEmptyDefault
*OpenUI *OVOdd/Odd Choices: PickOne
*DefaultOVOdd: Good
*OVOdd Bad/B)PPD"
                                            "\xFF"
                                            R"PPD(d: ""
*OVOdd Good/Good: ""
*OVOdd Plain/Plain: ""
*CloseUI: *OVOdd
)PPD";

constexpr char kBundleIdentifier[] = "com.orvanta.test.controls";

// The plug-in bundle with its default strings table, registered once for the
// whole test program (bundles live as long as the process).
class TestBundle {
 public:
  // Building the bundle hangs on this call: the first caller creates the directory and registers
  // it, later ones only get the name. Looking up the bundle by a spelled-out identifier without
  // calling this first would find nothing.
  static CFStringRef identifier() {
    static TestBundle bundle;
    return CFStringMakeConstant(kBundleIdentifier);
  }

 private:
  TestBundle() {
    // mkdtemp overwrites the six X characters in place, so the name has to be a writable string
    // and not a temporary path's buffer.
    std::string name = (fs::temp_directory_path() / "pdecore-controls-XXXXXX").string();
    root_ = mkdtemp(name.data());
    fs::create_directories(root_ / "Resources");
    // Each stream is a temporary that is closed at the end of its statement, so both files are
    // complete on disk before the bundle is opened below.
    std::ofstream(root_ / "Info.plist") << "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>"
                                        << kBundleIdentifier << "</string></dict></plist>";
    // Only these two keys exist. The tests use "No Entry" as a key that is not in the table, so
    // adding it here would change what they show.
    std::ofstream(root_ / "Resources/Localizable.strings") << "<plist version=\"1.0\"><dict>"
                                                              "<key>JobAccount</key><string>Job Accounting</string>"
                                                              "<key>PrintMode</key><string>Print Mode</string>"
                                                              "</dict></plist>";
    NSBundle* bundle = NSBundle::bundleWithPath(Str(root_.string()).get());
    // Asks for one string straight away, while the files just written are in place. The result is
    // not needed.
    if (bundle != nullptr) bundle->localizedStringForKey(CFSTR("PrintMode"), nullptr, nullptr);
  }
  // The only instance is a function static, so this runs at normal program exit, after the last
  // test has used the directory.
  ~TestBundle() { fs::remove_all(root_); }

  fs::path root_;
};

template <class T>
CFRef<T*> Make() {
  // A new object already carries one reference; adopt takes that one over, so the CFRef's release
  // is the one that frees the control.
  return CFRef<T*>::adopt(new T());
}

// Keeps a null string apart from an empty one: null gives nullopt and "" gives "". Many
// expectations below rest on that difference, for example an option that is missing against one
// whose default is empty.
std::optional<std::string> Text(CFStringRef string) {
  if (string == nullptr) return std::nullopt;
  return CFStringToStdString(string);
}

ControlTableEntry Row(NSControl* control, int16_t kind, const char* ppdKey, CFStringRef key = nullptr,
                      intptr_t appendColon = 0) {
  // Fields not named here, such as value, keep the defaults of ControlTableEntry.
  ControlTableEntry row;
  row.control = control;
  row.kind = kind;
  row.ppdKey = ppdKey;
  row.key = key;
  row.appendColon = appendColon;
  return row;
}

std::vector<std::string> Titles(const NSPopUpButton* popUp) {
  std::vector<std::string> titles;
  for (CFIndex i = 0; i < popUp->numberOfItems(); ++i)
    titles.push_back(CFStringToStdString(popUp->itemAtIndex(i)->title()));
  return titles;
}

// Reads the represented object of each item, which is where a pop-up row keeps the PPD keyword;
// the title is only for the user. An item without one gives nullopt, so the result has as many
// entries as the pop-up has items.
std::vector<std::optional<std::string>> Keywords(const NSPopUpButton* popUp) {
  std::vector<std::optional<std::string>> keywords;
  for (CFIndex i = 0; i < popUp->numberOfItems(); ++i)
    keywords.push_back(Text(static_cast<CFStringRef>(popUp->itemAtIndex(i)->representedObject())));
  return keywords;
}

// A panel's controls on the PPD above.
class ControlBinding : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ppd_.get(), nullptr);
    // Calling identifier() here is what registers the bundle, so each test of this fixture can
    // rely on it whatever order the tests run in.
    ASSERT_NE(NSBundle::bundleWithIdentifier(TestBundle::identifier()), nullptr);
    // The log is shared by the whole process. Clearing it last lets a test compare the complete
    // list of lines with what its own calls wrote.
    NSLogClearLines();
  }

  // GoogleTest builds a new fixture for each test, so a test may change the PPD record or the
  // controls without affecting the next one.
  TempPPD ppd_{kPanelPPD};
  CFRef<NSTextField*> label_ = Make<NSTextField>();
  CFRef<NSTextField*> plainLabel_ = Make<NSTextField>();
  CFRef<NSButton*> checkBox_ = Make<NSButton>();
  CFRef<NSPopUpButton*> popUp_ = Make<NSPopUpButton>();
  CFRef<NSTextField*> field_ = Make<NSTextField>();
  CFRef<NSButton*> other_ = Make<NSButton>();
  CFRef<NSButton*> afterEnd_ = Make<NSButton>();
};

// ------------------------------------------------------------ initialisation

TEST_F(ControlBinding, InitializeUIFillsEveryRowByItsKind) {
  // The controls get contents beforehand so that the checks can tell a control that was reset from
  // one that was never touched.
  field_->setStringValue(CFSTR("typed before"));
  other_->setTitle(CFSTR("untouched"));
  afterEnd_->setTitle(CFSTR("after the end"));
  // Kind 9 is none of the kinds used elsewhere in the table, and the last row lies behind the end
  // marker. Both name a valid option and key, so only their kind or place can keep them from being
  // filled.
  ControlTableEntry table[] = {
      Row(label_.get(), kStaticText, nullptr, CFSTR("PrintMode"), 1),
      Row(plainLabel_.get(), kStaticText, nullptr, CFSTR("No Entry")),
      Row(checkBox_.get(), kCheckBox, "OVJobAccount", CFSTR("JobAccount")),
      Row(popUp_.get(), kPopUp, "OVPrintMode", CFSTR("OVPrintMode")),
      Row(field_.get(), kEditText, "orvanta.printers.QX210.userName"),
      Row(other_.get(), 9, "OVJobAccount", CFSTR("JobAccount")),
      Row(nullptr, kEndOfTable, nullptr),
      Row(afterEnd_.get(), kCheckBox, "OVJobAccount", CFSTR("JobAccount")),
  };

  initializeUI(ppd_.get(), table, TestBundle::identifier());

  // The colon comes from the row's last argument, 1: the table's text "Print Mode" becomes "Print
  // Mode:". The next label has 0 there and gets none.
  EXPECT_EQ(Text(label_->stringValue()), "Print Mode:");
  EXPECT_EQ(Text(plainLabel_->stringValue()), "No Entry") << "a key without an entry shows itself";
  EXPECT_EQ(Text(checkBox_->title()), "Job Accounting");
  // The titles are the PPD's choice texts in file order, not strings from the bundle, although the
  // row carries a key as well.
  EXPECT_EQ(Titles(popUp_.get()), (std::vector<std::string>{"Normal Print", "Secure Print", "Hold Print"}));
  EXPECT_EQ(Keywords(popUp_.get()), (std::vector<std::optional<std::string>>{"Normal", "Secure", "Hold"}));
  EXPECT_EQ(Text(field_->stringValue()), "");
  EXPECT_EQ(Text(other_->title()), "untouched");
  EXPECT_EQ(Text(afterEnd_->title()), "after the end");
  EXPECT_TRUE(NSLogCopyLines().empty());
}

TEST_F(ControlBinding, PopUpOfAMissingOptionIsEmptiedAndHidden) {
  // The old item shows that the pop-up is emptied even when there is nothing to fill it with;
  // without it a count of 0 would prove nothing.
  popUp_->addItemWithTitle(CFSTR("stale"));
  ControlTableEntry table[] = {Row(popUp_.get(), kPopUp, "OVMissing"), Row(nullptr, kEndOfTable, nullptr)};

  initializeUI(ppd_.get(), table, TestBundle::identifier());

  EXPECT_EQ(popUp_->numberOfItems(), 0);
  EXPECT_TRUE(popUp_->isHidden());
  EXPECT_EQ(NSLogCopyLines(), std::vector<std::string>{"init Popup Error!"});
}

// Differs from a missing option: with no PPD key at all the pop-up keeps its items and nothing is
// logged.
TEST_F(ControlBinding, PopUpRowWithoutPPDKeyIsLeftAsItIs) {
  popUp_->addItemWithTitle(CFSTR("kept"));
  ControlTableEntry row = Row(popUp_.get(), kPopUp, nullptr);
  initializePopup(ppd_.get(), &row);
  EXPECT_EQ(Titles(popUp_.get()), std::vector<std::string>{"kept"});
  EXPECT_TRUE(NSLogCopyLines().empty());
}

TEST_F(ControlBinding, OddChoicesKeepTheirPlacesAndOnlyPlainKeywordsCanBeChosen) {
  // libcups refuses a keyword that is not ASCII when it reads a file, but the
  // dialog's PPD record is not read from a file by us: make one in place.
  ppd_option_t* option = ppdFindOption(ppd_.get(), "OVOdd");
  // Both checks must stop the test, because the lines below write into the third choice directly.
  ASSERT_NE(option, nullptr);
  ASSERT_EQ(option->num_choices, 3);
  // The new keyword takes 6 bytes and its terminator, one more than "Plain". It fits because
  // libcups keeps the choice keyword in a fixed array inside the record, not in a buffer cut to
  // the string's length.
  std::strcpy(option->choices[2].choice, "Pl\xC3\xA4in");
  // With autoenabling on, the menu would decide for itself which items are enabled and override
  // the state given to a single item.
  popUp_->setAutoenablesItems(false);  // as the control data table leaves it
  ControlTableEntry row = Row(popUp_.get(), kPopUp, "OVOdd");

  initializePopup(ppd_.get(), &row);

  // The first item falls back to its keyword because its text holds the byte 0xFF. The third keeps
  // its text "Plain", since only its keyword was changed.
  EXPECT_EQ(Titles(popUp_.get()), (std::vector<std::string>{"Bad", "Good", "Plain"}))
      << "a translation that is not UTF-8 shows the keyword";
  // The third item stays in the list without a keyword instead of being dropped, so item positions
  // still match the PPD's choice positions.
  EXPECT_EQ(Keywords(popUp_.get()), (std::vector<std::optional<std::string>>{"Bad", "Good", std::nullopt}));
  EXPECT_FALSE(popUp_->itemAtIndex(2)->isEnabled());
  EXPECT_FALSE(UserInput::chooseItem(popUp_.get(), 2));
  // Choosing a neighbour afterwards shows that the refusal concerns that one item and not the
  // pop-up as a whole.
  EXPECT_TRUE(UserInput::chooseItem(popUp_.get(), 1));
  EXPECT_EQ(Text(getPPDValueFromControl(&row).get()), "Good");
}

TEST_F(ControlBinding, WithoutTheBundleLabelsShowAndCheckBoxesHide) {
  // Starts hidden so that the check below proves the label was made visible, not merely left
  // alone.
  label_->setHidden(true);
  ControlTableEntry table[] = {Row(label_.get(), kStaticText, nullptr, CFSTR("PrintMode")),
                               Row(checkBox_.get(), kCheckBox, "OVJobAccount", CFSTR("JobAccount")),
                               Row(nullptr, kEndOfTable, nullptr)};

  // No bundle has this identifier, so the strings lookup has nowhere to go. The two kinds react
  // differently: the label is shown, the check box is hidden, and each logs one line.
  initializeUI(ppd_.get(), table, CFSTR("com.orvanta.test.absent"));

  EXPECT_FALSE(label_->isHidden());
  EXPECT_TRUE(checkBox_->isHidden());
  EXPECT_EQ(NSLogCopyLines(), (std::vector<std::string>{"init StaticText Error!", "init CheckBox Error!"}));
}

// The bundle is absent here too, yet nothing is logged or hidden: a row without a key needs no
// text, so the missing bundle does not matter to it.
TEST_F(ControlBinding, RowsWithoutKeyKeepTheirTitles) {
  label_->setStringValue(CFSTR("as in the nib"));
  checkBox_->setTitle(CFSTR("as in the nib"));
  ControlTableEntry table[] = {Row(label_.get(), kStaticText, nullptr), Row(checkBox_.get(), kCheckBox, "OVJobAccount"),
                               Row(nullptr, kEndOfTable, nullptr)};
  initializeUI(ppd_.get(), table, CFSTR("com.orvanta.test.absent"));
  EXPECT_EQ(Text(label_->stringValue()), "as in the nib");
  EXPECT_EQ(Text(checkBox_->title()), "as in the nib");
  EXPECT_TRUE(NSLogCopyLines().empty());
}

// ------------------------------------------------------------ defaults

TEST_F(ControlBinding, SetDefaultsGivesEveryRowItsDefaultAndShowsIt) {
  CFRef<NSButton*> missingBox = Make<NSButton>();
  // The boxes start on, so a box found off later was really switched off, and one still on was
  // left alone.
  missingBox->setState(NSOnState);
  CFRef<NSButton*> emptyBox = Make<NSButton>();
  emptyBox->setState(NSOnState);
  CFRef<NSPopUpButton*> missingPopUp = Make<NSPopUpButton>();
  checkBox_->setState(NSOnState);
  ControlTableEntry table[] = {Row(checkBox_.get(), kCheckBox, "OVJobAccount"),
                               Row(missingBox.get(), kCheckBox, "OVMissing"),
                               Row(emptyBox.get(), kCheckBox, "OVEmptyDefault"),
                               Row(popUp_.get(), kPopUp, "OVPrintMode"),
                               Row(missingPopUp.get(), kPopUp, "OVMissing"),
                               Row(field_.get(), kEditText, "orvanta.printers.QX210.sectionName"),
                               Row(label_.get(), kStaticText, nullptr),
                               Row(nullptr, kEndOfTable, nullptr)};
  // The pop-up needs its items before a default can be selected in it. This call also logs a line
  // for the missing pop-up option, which is why the log is cleared before setDefaults.
  initializeUI(ppd_.get(), table, TestBundle::identifier());
  // A leftover value in every row shows that setDefaults replaces it even where there is no
  // default: the rows expected to be null would otherwise still read "old". The loop also reaches
  // the end row, so that one is set back to null.
  for (ControlTableEntry& row : table) row.value = Str("old");
  table[7].value.reset();
  NSLogClearLines();

  setDefaults(ppd_.get(), table);

  // In row order. A missing option gives "False" for a check box but null for a pop-up; an empty
  // default stays ""; edit text gets "" because its key is no PPD option; static text has no
  // value.
  const std::vector<std::optional<std::string>> expected{"False",      "False", "",          "Secure",
                                                         std::nullopt, "",      std::nullopt};
  // Runs over the seven rows before the end marker, which is checked on its own below.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Text(table[i].value.get()), expected[i]) << i;
  EXPECT_EQ(checkBox_->state(), NSOffState);
  EXPECT_EQ(missingBox->state(), NSOffState) << "a check box without its option is off";
  EXPECT_EQ(emptyBox->state(), NSOnState) << "an empty default cannot be shown";
  // Index 1 is "Secure". As it is not the first item, this cannot pass just because a freshly
  // filled pop-up shows its first entry.
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 1);
  EXPECT_EQ(Text(field_->stringValue()), "");
  // The one line comes from the empty default: "" is neither "True" nor "False". The missing
  // pop-up option adds none, since a null value is not shown at all.
  EXPECT_EQ(NSLogCopyLines(), std::vector<std::string>{"[CheckBox] Error!"});
  EXPECT_EQ(table[7].value.get(), nullptr) << "the end row is not touched";
}

TEST_F(ControlBinding, SetDefaultsOfANullTableDoesNothing) {
  setDefaults(ppd_.get(), nullptr);
  initializeUI(ppd_.get(), nullptr, TestBundle::identifier());
  EXPECT_TRUE(NSLogCopyLines().empty());
}

// Holds no PPD pointer, only whether to pass one: the cases are built before any test runs, and
// each test opens its own file.
struct DefaultCase {
  const char* name;
  bool withPPD;
  const char* keyword;
  // nullopt stands for a null result and "" for a default that is present but empty.
  std::optional<std::string> expected;
};

// GoogleTest finds this overload by argument type and prints the name in failure messages; without
// it the struct would appear as raw bytes.
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

class DefaultValue : public testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultValue, IsTheKeywordOfTheDefaultChoice) {
  const DefaultCase& c = GetParam();
  TempPPD ppd(kPanelPPD);
  EXPECT_EQ(Text(getDefaultValueFromPPD(c.withPPD ? ppd.get() : nullptr, c.keyword).get()), c.expected);
}

// The last argument turns the case name into part of the test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Options, DefaultValue,
                         testing::Values(DefaultCase{"PickOne", true, "OVPrintMode", "Secure"},
                                         DefaultCase{"Boolean", true, "OVJobAccount", "False"},
                                         DefaultCase{"EmptyDefault", true, "OVEmptyDefault", ""},
                                         DefaultCase{"MissingOption", true, "OVMissing", std::nullopt},
                                         DefaultCase{"SettingsKeyIsNoOption", true, "orvanta.printers.QX210.userName",
                                                     std::nullopt},
                                         DefaultCase{"NullKeyword", true, nullptr, std::nullopt},
                                         DefaultCase{"NullPPD", false, "OVPrintMode", std::nullopt}),
                         [](const testing::TestParamInfo<DefaultCase>& info) { return info.param.name; });

// ------------------------------------------------------------ showing values

struct ShowCase {
  const char* name;
  int16_t kind;
  const char* value;  // null: none
  // What setPPDValueToControl returns: true means that the value could not be shown. In these
  // cases true goes together with a log line, and false with none.
  bool result;
  // The complete list of lines expected, in order; empty means that nothing may be logged.
  std::vector<std::string> log;
  // What the controls show afterwards: check box state, pop-up index, text.
  int checkBoxState;
  CFIndex popUpIndex;
  const char* text;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class ShowValue : public testing::TestWithParam<ShowCase> {};

TEST_P(ShowValue, InTheRowsControl) {
  const ShowCase& c = GetParam();
  TempPPD ppd(kPanelPPD);
  CFRef<NSButton*> checkBox = Make<NSButton>();
  // The mixed state is neither of the two that a value can set, so it shows both a change and the
  // lack of one. The text "before" does the same for the field.
  checkBox->setState(NSMixedState);
  CFRef<NSPopUpButton*> popUp = Make<NSPopUpButton>();
  CFRef<NSTextField*> field = Make<NSTextField>();
  field->setStringValue(CFSTR("before"));
  // A row of its own fills the pop-up whatever kind is under test, so its index is meaningful in
  // every case: 0 after filling, 2 once "Hold" is shown.
  ControlTableEntry popUpRow = Row(popUp.get(), kPopUp, "OVPrintMode");
  initializePopup(ppd.get(), &popUpRow);
  // Static text gets the field as well, so its case proves that even a control able to show the
  // text is left alone.
  NSControl* control = c.kind == kCheckBox ? static_cast<NSControl*>(checkBox.get())
                       : c.kind == kPopUp  ? static_cast<NSControl*>(popUp.get())
                                           : static_cast<NSControl*>(field.get());
  ControlTableEntry row = Row(control, c.kind, "OVPrintMode");
  NSLogClearLines();

  // The temporary string made by Str lives until the end of the whole expression, so the pointer
  // taken from it is valid during the call.
  EXPECT_EQ(setPPDValueToControl(&row, c.value != nullptr ? Str(c.value).get() : nullptr), c.result);

  EXPECT_EQ(NSLogCopyLines(), c.log);
  // All three controls are compared in each case, which also catches a value that ends up in a
  // control other than the row's.
  EXPECT_EQ(checkBox->state(), c.checkBoxState);
  EXPECT_EQ(popUp->indexOfSelectedItem(), c.popUpIndex);
  EXPECT_EQ(Text(field->stringValue()), c.text);
}

// A refused value changes nothing. "Proof" names no choice, so the call returns true, logs one
// line and leaves index 0 selected; "true" in lower case leaves the box mixed. A null value and
// static text are no errors: they return false without a log line.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShowValue,
    testing::Values(
        ShowCase{"CheckBoxTrueTurnsOn", kCheckBox, "True", false, {}, NSOnState, 0, "before"},
        ShowCase{"CheckBoxFalseTurnsOff", kCheckBox, "False", false, {}, NSOffState, 0, "before"},
        ShowCase{"CheckBoxComparesExactly", kCheckBox, "true", true, {"[CheckBox] Error!"}, NSMixedState, 0, "before"},
        ShowCase{"CheckBoxEmptyValue", kCheckBox, "", true, {"[CheckBox] Error!"}, NSMixedState, 0, "before"},
        ShowCase{"PopUpSelectsTheItemOfTheKeyword", kPopUp, "Hold", false, {}, NSMixedState, 2, "before"},
        ShowCase{"PopUpValueNamingNoItemIsReported",
                 kPopUp,
                 "Proof",
                 true,
                 {"[PopUp] index is Not Found"},
                 NSMixedState,
                 0,
                 "before"},
        ShowCase{"PopUpMatchesKeywordsNotTitles",
                 kPopUp,
                 "Hold Print",
                 true,
                 {"[PopUp] index is Not Found"},
                 NSMixedState,
                 0,
                 "before"},
        ShowCase{"EditTextShowsTheText", kEditText, "abc", false, {}, NSMixedState, 0, "abc"},
        ShowCase{"StaticTextShowsNothing", kStaticText, "abc", false, {}, NSMixedState, 0, "before"},
        ShowCase{"NoValueShowsNothing", kEditText, nullptr, false, {}, NSMixedState, 0, "before"}),
    [](const testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

// A null row counts as nothing to show, not as a failure, so the result is false.
TEST(ShowValueRow, NullRowShowsNothing) { EXPECT_FALSE(setPPDValueToControl(nullptr, CFSTR("True"))); }

// ------------------------------------------------------------ reading values

TEST_F(ControlBinding, StoredAndDisplayFormsFollowTheUsersClicks) {
  // With the mixed state allowed, successive clicks on a box that starts off lead to mixed, on and
  // off. The table below has to list the states in that order.
  checkBox_->setAllowsMixedState(true);
  ControlTableEntry checkBoxRow = Row(checkBox_.get(), kCheckBox, "OVJobAccount");
  const struct {
    int state;  // after the click
    // The stored form is the keyword and the shown form the PPD's text for it: "True" is stored
    // where the user reads "Enabled". Mixed matches neither choice, so both forms are null.
    std::optional<std::string> stored;
    std::optional<std::string> shown;
  } clicks[] = {
      {NSMixedState, std::nullopt, std::nullopt}, {NSOnState, "True", "Enabled"}, {NSOffState, "False", "Disabled"}};

  for (const auto& click : clicks) {
    ASSERT_TRUE(UserInput::click(checkBox_.get()));
    ASSERT_EQ(checkBox_->state(), click.state);
    EXPECT_EQ(Text(getPPDValueFromControl(&checkBoxRow).get()), click.stored) << click.state;
    EXPECT_EQ(Text(getLocalizeValueFromControl(&checkBoxRow, ppd_.get()).get()), click.shown) << click.state;
  }
  EXPECT_TRUE(NSLogCopyLines().empty());
}

// OVStaple offers None and Staple, so there is no text to find for "True" or "False" and the plain
// words "On" and "Off" are shown instead.
TEST_F(ControlBinding, CheckBoxWithoutTrueAndFalseChoicesShowsOnAndOff) {
  ControlTableEntry row = Row(checkBox_.get(), kCheckBox, "OVStaple");
  ASSERT_TRUE(UserInput::click(checkBox_.get()));
  EXPECT_EQ(Text(getLocalizeValueFromControl(&row, ppd_.get()).get()), "On");
  ASSERT_TRUE(UserInput::click(checkBox_.get()));
  EXPECT_EQ(Text(getLocalizeValueFromControl(&row, ppd_.get()).get()), "Off");
  // The box is off after the second click. The option has the text "Disabled" for that state, but
  // without a PPD it cannot be read, so the fallback "Off" appears.
  ControlTableEntry withoutPPD = Row(checkBox_.get(), kCheckBox, "OVJobAccount");
  EXPECT_EQ(Text(getLocalizeValueFromControl(&withoutPPD, nullptr).get()), "Off");
}

TEST_F(ControlBinding, PopUpFormsAreTheChosenItemsKeywordAndTitle) {
  ControlTableEntry row = Row(popUp_.get(), kPopUp, "OVPrintMode");
  initializePopup(ppd_.get(), &row);

  ASSERT_TRUE(UserInput::chooseItem(popUp_.get(), 2));
  EXPECT_EQ(Text(getPPDValueFromControl(&row).get()), "Hold");
  EXPECT_EQ(Text(getLocalizeValueFromControl(&row, ppd_.get()).get()), "Hold Print");

  // Index -1 clears the selection, which chooseItem, standing for a user's choice, is not used for
  // here.
  popUp_->selectItemAtIndex(-1);
  EXPECT_EQ(getPPDValueFromControl(&row).get(), nullptr) << "no selected item, no value";
  EXPECT_EQ(getLocalizeValueFromControl(&row, ppd_.get()).get(), nullptr);

  // Added after the three PPD items, so it has index 3, and it has a title but no represented
  // object. The stored form is then null while the shown form still works: a shown text does not
  // prove that there is a value to store.
  popUp_->addItemWithTitle(CFSTR("No Keyword"));
  ASSERT_TRUE(UserInput::chooseItem(popUp_.get(), 3));
  EXPECT_EQ(getPPDValueFromControl(&row).get(), nullptr) << "an item without keyword, no value";
  EXPECT_EQ(Text(getLocalizeValueFromControl(&row, ppd_.get()).get()), "No Keyword");
}

TEST_F(ControlBinding, EditTextFormsAreTheTypedText) {
  ControlTableEntry row = Row(field_.get(), kEditText, "orvanta.printers.QX210.userName");
  // The text counts as the field's value once editing has ended, so the three steps belong
  // together and in this order.
  ASSERT_TRUE(UserInput::beginEditing(field_.get()));
  ASSERT_TRUE(UserInput::type("abc"));
  ASSERT_TRUE(UserInput::endEditing());

  const CFRef<CFStringRef> stored = getPPDValueFromControl(&row);
  EXPECT_EQ(Text(stored.get()), "abc");
  EXPECT_EQ(Text(getLocalizeValueFromControl(&row, ppd_.get()).get()), "abc");
  // The stored value was read before this change and must not follow the field, so a caller can
  // keep it while the user goes on typing.
  field_->setStringValue(CFSTR("changed"));
  EXPECT_EQ(Text(stored.get()), "abc") << "the value read stays what it was";
}

TEST_F(ControlBinding, OtherKindsHaveNoForms) {
  // Three different reasons for having no value: a kind that holds none, an unknown kind on a real
  // check box, and a known kind without a control. The null row is checked after the loop.
  const ControlTableEntry rows[] = {Row(label_.get(), kStaticText, nullptr, CFSTR("PrintMode")),
                                    Row(checkBox_.get(), 9, "OVJobAccount"), Row(nullptr, kCheckBox, "OVJobAccount")};
  for (const ControlTableEntry& row : rows) {
    EXPECT_EQ(getPPDValueFromControl(&row).get(), nullptr) << row.kind;
    EXPECT_EQ(getLocalizeValueFromControl(&row, ppd_.get()).get(), nullptr) << row.kind;
  }
  EXPECT_EQ(getPPDValueFromControl(nullptr).get(), nullptr);
  EXPECT_EQ(getLocalizeValueFromControl(nullptr, ppd_.get()).get(), nullptr);
}

struct TranslationCase {
  const char* name;
  const char* keyword;
  const char* choice;
  // nullopt means that no usable text was found. The function reports this and does not fall back
  // to the keyword itself.
  std::optional<std::string> expected;
};

void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.name; }

class Translation : public testing::TestWithParam<TranslationCase> {};

TEST_P(Translation, OfAChoiceComparedExactly) {
  const TranslationCase& c = GetParam();
  TempPPD ppd(kPanelPPD);
  // Passes a real null for the choice when the case has none, since Str would otherwise be given a
  // null C string.
  EXPECT_EQ(Text(getLocalizeValueFromPPD(ppd.get(), c.keyword, c.choice ? Str(c.choice).get() : nullptr).get()),
            c.expected);
}

// The "NotUTF8" case is the choice that the pop-up test shows under its keyword "Bad"; asked for
// directly, its text is null. "hold" finds nothing although "Hold" exists, because keywords are
// compared with their letter case.
INSTANTIATE_TEST_SUITE_P(Choices, Translation,
                         testing::Values(TranslationCase{"Found", "OVPrintMode", "Hold", "Hold Print"},
                                         TranslationCase{"LetterCaseCounts", "OVPrintMode", "hold", std::nullopt},
                                         TranslationCase{"NoSuchChoice", "OVPrintMode", "Proof", std::nullopt},
                                         TranslationCase{"NoSuchOption", "OVMissing", "Hold", std::nullopt},
                                         TranslationCase{"NotUTF8", "OVOdd", "Bad", std::nullopt},
                                         TranslationCase{"NullChoice", "OVPrintMode", nullptr, std::nullopt},
                                         TranslationCase{"NullKeyword", nullptr, "Hold", std::nullopt}),
                         [](const testing::TestParamInfo<TranslationCase>& info) { return info.param.name; });

}  // namespace
