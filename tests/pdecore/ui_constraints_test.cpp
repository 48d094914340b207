// The UI constraints engine on a secure-print-like panel: a print mode
// pop-up (400) with its label (450) and a duplicate-job check box (500),
// over real PPDs whose UI constraints are written for each case. A person
// acts through the platform's simulated input; the panel stand-in below
// does what a panel does after each action: store the control's choice,
// then refresh (enable everything, run one pass).
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/AppKit.h"
#include "platform/AppKit/UserInput.h"
#include "pdecore/ControlData.h"
#include "pdecore/CoreContext.h"
#include "pdecore/PaperGeometry.h"
#include "pdecore/TicketStore.h"
#include "pdecore/UIConstraints.h"

namespace {

using coretest::DialogJob;
using coretest::PPDHeader;
using coretest::Str;
using coretest::TempPPD;

// Runs the constraint pass behind simulated clicks and picks, and checks which items, controls and
// labels end up disabled and which choices are stored and marked. ConstraintPanel selects the
// constraints that concern its keys once, on creation, and reuses them in every refresh. An action
// first writes the control's choice to the job, then enables everything and runs the pass, which
// reads the job again; in another order the pass would judge old choices or keep old disabling.
// The parameterized suites vary the constraint text, and the tests at the end call the list
// functions directly, in the order initialize, create, release, finalize.
constexpr int32_t kPrintModeID = 400;
constexpr int32_t kPrintModeLabelID = 450;
constexpr int32_t kDuplicateJobID = 500;

// The order fixes the item indexes the tests use: 0 is Normal, 1 is Secure, 2 is Hold. The same
// order gives the positions in itemStates(), so "++-" means that Hold is ruled out.
constexpr std::string_view kThreeModes =
    "*OVPrintMode Normal/Normal: \"\"\n"
    "*OVPrintMode Secure/Secure Print: \"\"\n"
    "*OVPrintMode Hold/Hold: \"\"\n";

// The panel's PPD options, a page size and an option of another panel,
// followed by the case's constraints.
std::string PanelPPD(std::string_view constraints, std::string_view printModes = kThreeModes) {
  // Normal is the default print mode, so a replacement for printModes has to contain it. Collate
  // and PageSize have no control on the panel, which lets constraints name real options that the
  // panel does not show.
  return PPDHeader() +
         "*OpenUI *PageSize/Page Size: PickOne\n"
         "*DefaultPageSize: Letter\n"
         "*PageSize Letter/US Letter: \"\"\n"
         "*PageSize Legal/US Legal: \"\"\n"
         "*CloseUI: *PageSize\n"
         "*ImageableArea Letter/US Letter: \"0 0 612 792\"\n"
         "*ImageableArea Legal/US Legal: \"0 0 612 1008\"\n"
         "*PaperDimension Letter/US Letter: \"612 792\"\n"
         "*PaperDimension Legal/US Legal: \"612 1008\"\n"
         "*OpenUI *OVPrintMode/Print Mode: PickOne\n"
         "*DefaultOVPrintMode: Normal\n" +
         std::string(printModes) +
         "*CloseUI: *OVPrintMode\n"
         "*OpenUI *OVDuplicateJob/Duplicate Job: Boolean\n"
         "*DefaultOVDuplicateJob: False\n"
         "*OVDuplicateJob False/Delete: \"\"\n"
         "*OVDuplicateJob True/Save: \"\"\n"
         "*CloseUI: *OVDuplicateJob\n"
         "*OpenUI *Collate/Collate: Boolean\n"
         "*DefaultCollate: False\n"
         "*Collate False/Off: \"\"\n"
         "*Collate True/On: \"\"\n"
         "*CloseUI: *Collate\n" +
         std::string(constraints);
}

// The count of 1 in kPrintModeRelated covers the label alone; the -1 behind it is not counted.
const int32_t kLabelIDs[] = {kPrintModeLabelID, -1};
const RelatedControls kPrintModeRelated{1, kLabelIDs};
// The entry with the empty keyword ends the table. The selecting function gets no length and needs
// that end mark, while the pass is given kKeyCount, which leaves it out.
const SetupPPDKey kKeyTable[] = {
    {"OVPrintMode", kPrintModeID, &kPrintModeRelated},
    {"OVDuplicateJob", kDuplicateJobID, nullptr},
    {"", 0, nullptr},
};
constexpr int32_t kKeyCount = 2;

// The panel: its controls, tables and constraint table, set up as a panel
// is on creation, and the target of its controls' actions.
class ConstraintPanel : public NSObject {
 public:
  explicit ConstraintPanel(const std::string& ppdText) : ppd_(ppdText), job_(ppd_.get()) {
    // Leaves cstTable_ null, so refresh() does nothing; tests look at ppd_ or the controls to
    // notice.
    if (ppd_.get() == nullptr) return;
    ppdMarkDefaults(ppd_.get());
    PDECoreOnInitialize(&job_.record);
    const PDEControlDataDef defs[] = {
        {static_cast<int16_t>(kPrintModeID), popUp_.get(), kPDEControlKindPopUp, CFSTR("OVPrintMode")},
        {static_cast<int16_t>(kPrintModeLabelID), label_.get(), kPDEControlKindStaticText, CFSTR("OVPrintMode")},
        {static_cast<int16_t>(kDuplicateJobID), checkBox_.get(), kPDEControlKindCheckBox, CFSTR("OVDuplicateJob")},
    };
    // The table has to exist before showChoices(), which takes the pop-up's choices from its print
    // mode entry.
    CTblCreate(&table_, defs, 3, ppd_.get());
    showChoices();
    for (NSControl* control : {static_cast<NSControl*>(popUp_.get()), static_cast<NSControl*>(checkBox_.get())}) {
      control->setTarget(this);
      control->setAction("controlAction:");
    }
    // Reads the PPD's constraints into the context's list. The selection on the next line draws
    // from that list, so the two calls cannot change places.
    UIConstraintsPPDInitializeArgument(ppd_.get(), &job_.context.CstList);
    // The returned array belongs to the context's list; cstTable_ only borrows it until the
    // destructor releases it.
    cstTable_ = CreateUIConstrainstPPDListForEveryUserPaneArgument(kKeyTable, &cstCount_, &job_.context.CstList);
    // A first pass without any input, so constraints that already hold for the defaults show at
    // once.
    refresh();
  }
  // The list lives in job_, which as a member is destroyed only after this body has run. The
  // selected tables go first, then the full list, then the control table.
  ~ConstraintPanel() override {
    ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&job_.context.CstList);
    UIConstraintsPPDFinalize(&job_.context.CstList);
    CTblRelease(&table_);
  }

  // The platform calls this with the control that was used. Any selector but the panel's own is
  // turned down with false.
  bool performSelector(std::string_view selector, NSObject* sender) override {
    if (selector != "controlAction:") return false;
    // The sender is known only as an object, so its ID is looked up by control pointer, and the ID
    // then leads to the table entry.
    const int32_t id = CTblGetID(table_, dynamic_cast<NSControl*>(sender));
    // Must come before refresh(): the pass reads the choices from the job, not from the controls.
    UpdateTicketWithPDEControl(PDEControlDataGetByID(table_, id), &job_.record);
    refresh();
    return true;
  }

  void refresh() {
    if (cstTable_ == nullptr) return;
    // Each pass starts with everything enabled. Without this, a control disabled for an earlier
    // choice would stay disabled once its constraint no longer holds.
    mEnableALL(table_);
    UpdateUIConstraintsPPDArgument(cstTable_, cstCount_, kKeyTable, kKeyCount, table_, &job_.record);
  }

  // The choice stored in the model dictionary under keyword, or "(none)".
  std::string stored(const char* keyword) {
    CFStringRef value = nullptr;
    if (PDECustomGetJobTicketPPDDict(&job_.record, CFStringMakeConstant(keyword), &value) != 0) return "(none)";
    return CFStringToStdString(value);
  }
  // Reads the mark in the PPD, which is kept apart from the job's stored choice; tests compare
  // both to show that they move together.
  std::string marked(const char* keyword) {
    const ppd_choice_t* choice = ppdFindMarkedChoice(ppd_.get(), keyword);
    return choice != nullptr ? choice->choice : "(none)";
  }
  // The enabled state of the pop-up's items, as "+" and "-".
  std::string itemStates() const {
    std::string states;
    for (CFIndex i = 0; i < popUp_->numberOfItems(); ++i) states += popUp_->itemAtIndex(i)->isEnabled() ? '+' : '-';
    return states;
  }
  // Gray text is how a label shows that its control is disabled; the label itself stays enabled. A
  // label without a text color counts as not gray.
  bool labelIsGray() const { return label_->textColor() != nullptr && *label_->textColor() == *NSColor::grayColor(); }

  // Declared ahead of job_, which is built from its pointer and must be destroyed before it.
  TempPPD ppd_;
  DialogJob job_;
  CFRef<NSPopUpButton*> popUp_ = CFRef<NSPopUpButton*>::adopt(new NSPopUpButton());
  CFRef<NSTextField*> label_ = CFRef<NSTextField*>::adopt(new NSTextField());
  CFRef<NSButton*> checkBox_ = CFRef<NSButton*>::adopt(new NSButton());
  PDEControlDataTbl* table_ = nullptr;
  ppd_const_t* cstTable_ = nullptr;
  // Starts at -1, so a count of 0 proves that the selection ran and found nothing.
  int32_t cstCount_ = -1;

 private:
  // The pop-up lists its option's choices and shows the current ones.
  void showChoices() {
    // Null when the PPD lacks the option; the pop-up then stays empty.
    const _PPDUIOption* modes = PDEControlDataPPDInfo(PDEControlDataGetByID(table_, kPrintModeID));
    // Items are added in choice order, so an item's index is also the index of its choice.
    for (int16_t i = 0; modes != nullptr && i < modes->numChoices; ++i)
      popUp_->addItemWithTitle(modes->choices[i].alias.get());
    if (modes != nullptr) popUp_->selectItemAtIndex(modes->curIndex);
    checkBox_->setButtonType(NSButtonTypeSwitch);
  }
};

// Adopts the reference that new gives, so the panel and its tables go away at the end of the test.
CFRef<ConstraintPanel*> MakePanel(const std::string& ppdText) {
  return CFRef<ConstraintPanel*>::adopt(new ConstraintPanel(ppdText));
}

TEST(UIConstraints, PPDWithoutConstraintsStillAppliesTheSingleItemRule) {
  // One print mode only: with a single item there is nothing to choose, so the pop-up is disabled
  // without any constraint.
  const auto panel = MakePanel(PanelPPD("", "*OVPrintMode Normal/Normal: \"\"\n"));
  ASSERT_NE(panel->ppd_.get(), nullptr);
  // No constraints still gives a table, with a count of 0. A null here would make refresh() return
  // early and the single item rule would never run.
  ASSERT_NE(panel->cstTable_, nullptr);
  EXPECT_EQ(panel->cstCount_, 0);
  EXPECT_EQ(panel->job_.context.CstList.iNumOfUIConstraints, 0);
  EXPECT_FALSE(panel->popUp_->isEnabled());
  EXPECT_TRUE(panel->labelIsGray());
  EXPECT_TRUE(panel->checkBox_->isEnabled());
}

TEST(UIConstraints, PopUpLeftWithOneItemIsDisabledAndComesBack) {
  const auto panel = MakePanel(PanelPPD("*UIConstraints: *OVDuplicateJob True *OVPrintMode Secure\n",
                                        "*OVPrintMode Normal/Normal: \"\"\n*OVPrintMode Secure/Secure Print: \"\"\n"));
  EXPECT_TRUE(panel->popUp_->isEnabled());
  // The first click ticks the box and stores "True", which rules out Secure. One enabled item is
  // left, so the whole pop-up is disabled. The second click stores "False" and everything comes
  // back.
  ASSERT_TRUE(UserInput::click(panel->checkBox_.get()));
  EXPECT_EQ(panel->itemStates(), "+-");
  EXPECT_FALSE(panel->popUp_->isEnabled());
  EXPECT_TRUE(panel->labelIsGray());
  ASSERT_TRUE(UserInput::click(panel->checkBox_.get()));
  EXPECT_EQ(panel->itemStates(), "++");
  EXPECT_TRUE(panel->popUp_->isEnabled());
  EXPECT_FALSE(panel->labelIsGray());
}

TEST(UIConstraints, EmptySecondChoiceDisablesTheControlAndGraysItsLabel) {
  // The constraint names an option but no choice as its second half, so it rules out the control
  // as a whole.
  const auto panel = MakePanel(PanelPPD("*UIConstraints: *OVDuplicateJob True *OVPrintMode\n"));
  EXPECT_EQ(panel->cstCount_, 1);
  EXPECT_FALSE(panel->labelIsGray());
  ASSERT_TRUE(UserInput::click(panel->checkBox_.get()));
  EXPECT_FALSE(panel->popUp_->isEnabled());
  // The items keep their own state; only the pop-up around them is disabled.
  EXPECT_EQ(panel->itemStates(), "+++");
  EXPECT_TRUE(panel->labelIsGray());
  EXPECT_TRUE(panel->label_->isEnabled());
}

struct MoveCase {
  const char* name;
  const char* constraints;
  CFIndex chosen;  // the print mode the user picks first
  CFIndex selectedAfter;
  // The items' states after the pass, in the form itemStates() gives.
  const char* states;
  bool popUpEnabled;
  // Expected both in the job and as the PPD's mark.
  const char* storedAfter;
};

// googletest finds this by overload and uses it to show the case by name in its messages.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class PopUpMove : public testing::TestWithParam<MoveCase> {};

TEST_P(PopUpMove, LeavesTheRuledOutChoiceAndStoresTheNewOne) {
  const MoveCase& c = GetParam();
  const auto panel = MakePanel(PanelPPD(c.constraints));
  // Picked while the box is still unticked, so no constraint of these cases holds yet and the item
  // can be chosen. The click then makes the constraints hold while that item is selected.
  ASSERT_TRUE(UserInput::chooseItem(panel->popUp_.get(), c.chosen));
  ASSERT_TRUE(UserInput::click(panel->checkBox_.get()));
  EXPECT_EQ(panel->popUp_->indexOfSelectedItem(), c.selectedAfter);
  EXPECT_EQ(panel->itemStates(), c.states);
  EXPECT_EQ(panel->popUp_->isEnabled(), c.popUpEnabled);
  EXPECT_EQ(panel->stored("OVPrintMode"), c.storedAfter);
  EXPECT_EQ(panel->marked("OVPrintMode"), c.storedAfter);
}

// In the first case Normal, index 0, is ruled out and the selection goes to 1. With Normal and
// Secure out it passes on to 2, and the one item left disables the pop-up. With all three out, no
// enabled item remains and the selection ends on 0, so Normal is stored although it is ruled out.
// In the last case Secure is selected and only Hold is out, so nothing moves.
INSTANTIATE_TEST_SUITE_P(UIConstraints, PopUpMove,
                         testing::ValuesIn(std::initializer_list<MoveCase>{
                             {"ToTheFirstEnabledItem", "*UIConstraints: *OVDuplicateJob True *OVPrintMode Normal\n", 0,
                              1, "-++", true, "Secure"},
                             {"PassingOverDisabledItems",
                              "*UIConstraints: *OVDuplicateJob True *OVPrintMode Normal\n"
                              "*UIConstraints: *OVDuplicateJob True *OVPrintMode Secure\n",
                              0, 2, "--+", false, "Hold"},
                             {"EveryItemRuledOut",
                              "*UIConstraints: *OVDuplicateJob True *OVPrintMode Hold\n"
                              "*UIConstraints: *OVDuplicateJob True *OVPrintMode Normal\n"
                              "*UIConstraints: *OVDuplicateJob True *OVPrintMode Secure\n",
                              2, 0, "---", false, "Normal"},
                             {"OtherChoiceRuledOutStays", "*UIConstraints: *OVDuplicateJob True *OVPrintMode Hold\n", 1,
                              1, "++-", true, "Secure"},
                         }),
                         [](const auto& info) { return info.param.name; });

struct CheckBoxCase {
  const char* name;
  const char* constraint;
  int clicks;  // on the box, before the user chooses the mode
  // 1 is ticked, 0 is not.
  int stateAfter;
  const char* storedAfter;
};

void PrintTo(const CheckBoxCase& c, std::ostream* os) { *os << c.name; }

class CheckBoxMove : public testing::TestWithParam<CheckBoxCase> {};

TEST_P(CheckBoxMove, LeavesTheRuledOutChoiceAndIsDisabled) {
  const CheckBoxCase& c = GetParam();
  const auto panel = MakePanel(PanelPPD(c.constraint));
  // The box starts unticked: one click leaves it ticked with "True" in the job, two leave it
  // unticked with "False" stored.
  for (int i = 0; i < c.clicks; ++i) ASSERT_TRUE(UserInput::click(panel->checkBox_.get()));
  // Index 2 is Hold, the choice that makes each of these constraints hold.
  ASSERT_TRUE(UserInput::chooseItem(panel->popUp_.get(), 2));
  EXPECT_EQ(panel->checkBox_->state(), c.stateAfter);
  EXPECT_FALSE(panel->checkBox_->isEnabled());
  EXPECT_EQ(panel->stored("OVDuplicateJob"), c.storedAfter);
}

// The box changes only if the job is on the ruled-out choice: "True" turns to "False" in the first
// case and "False" to "True" in the second. In the third the job has "True" while "False" is ruled
// out, and in the fourth "Maybe" matches neither choice, so the state stays at 1. The box is
// disabled in all four.
INSTANTIATE_TEST_SUITE_P(
    UIConstraints, CheckBoxMove,
    testing::ValuesIn(std::initializer_list<CheckBoxCase>{
        {"SecondChoiceRuledOutUnchecks", "*UIConstraints: *OVPrintMode Hold *OVDuplicateJob True\n", 1, 0, "False"},
        {"FirstChoiceRuledOutChecks", "*UIConstraints: *OVPrintMode Hold *OVDuplicateJob False\n", 2, 1, "True"},
        {"JobOnTheOtherChoiceOnlyDisables", "*UIConstraints: *OVPrintMode Hold *OVDuplicateJob False\n", 1, 1, "True"},
        {"ChoiceNoOptionHasOnlyDisables", "*UIConstraints: *OVPrintMode Hold *OVDuplicateJob Maybe\n", 1, 1, "True"},
    }),
    [](const auto& info) { return info.param.name; });

// The user ticks the box, then chooses "Secure". In that pass the first
// constraint reads "True" for the box from the job; the second unchecks it
// and stores "False"; the third still sees "True" and so rules out "Hold".
TEST(UIConstraints, ValueReadFromTheJobStandsForTheRestOfThePass) {
  // The first constraint disables nothing, as Collate has no control here. It serves to have the
  // box's value read from the job before the second one changes it.
  const auto panel =
      MakePanel(PanelPPD("*UIConstraints: *OVDuplicateJob True *Collate True\n"
                         "*UIConstraints: *OVPrintMode Secure *OVDuplicateJob True\n"
                         "*UIConstraints: *OVDuplicateJob True *OVPrintMode Hold\n"));
  ASSERT_TRUE(UserInput::click(panel->checkBox_.get()));
  ASSERT_TRUE(UserInput::chooseItem(panel->popUp_.get(), 1));
  EXPECT_EQ(panel->checkBox_->state(), 0);
  EXPECT_EQ(panel->stored("OVDuplicateJob"), "False");
  // With the new value "False" the third constraint would not hold and the result would be "+++".
  EXPECT_EQ(panel->itemStates(), "++-");
}

TEST(UIConstraints, CacheHoldsWhatWasReadFromTheJob) {
  // The job holds only the print mode. The first constraint reads it, the second asks for Collate,
  // which has no stored choice and adds no entry, and the third finds the print mode already
  // there. That makes one entry for three constraints.
  const auto panel =
      MakePanel(PanelPPD("*UIConstraints: *OVPrintMode Normal *OVDuplicateJob True\n"
                         "*UIConstraints: *Collate True *OVDuplicateJob True\n"
                         "*UIConstraints: *OVPrintMode Hold *OVDuplicateJob True\n"));
  ASSERT_TRUE(UserInput::chooseItem(panel->popUp_.get(), 1));
  // The test passes in its own cache so that it can look inside after the pass.
  UIConstraintsValueCache cache;
  int32_t cacheCount = 0;
  UpdateUIConstraintsPPDImplementArgument(panel->cstTable_, panel->cstCount_, nullptr, nullptr, panel->table_, &cache,
                                          &cacheCount, &panel->job_.record);
  ASSERT_EQ(cacheCount, 1);
  EXPECT_EQ(cache.values.front().keyword, "OVPrintMode");
  EXPECT_EQ(CFStringToStdString(cache.values.front().choice.get()), "Secure");
}

struct PaperCase {
  const char* name;
  // In points; the width is 612 in both cases, so the length alone decides between the PPD's two
  // sizes.
  double length;
  const char* itemStates;
};

void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.name; }

class PageSizeConstraint : public testing::TestWithParam<PaperCase> {};

// The PPD's marked page size is Letter; the document's paper decides.
TEST_P(PageSizeConstraint, IsAnsweredByTheDocumentsPaper) {
  const PaperCase& c = GetParam();
  const auto panel = MakePanel(PanelPPD("*UIConstraints: *PageSize Legal *OVPrintMode Hold\n"));
  PMPrinter printer = nullptr;
  PMSessionGetCurrentPrinter(panel->job_.session(), &printer);
  const PMPaperMargins margins{0, 0, 0, 0};
  PMPaper paper = nullptr;
  // The paper's ID and name say nothing about Legal or Letter, so the match can only come from its
  // dimensions.
  ASSERT_EQ(PMPaperCreateCustom(printer, Str("doc").get(), Str("Document").get(), 612, c.length, &margins, &paper),
            noErr);
  PMPageFormat format = nullptr;
  PMCreatePageFormatWithPMPaper(&format, paper);
  panel->job_.callback()->setPageFormat(format);
  // The test gives up its references before refreshing, so the callback has to hold its own to the
  // format.
  PMRelease(format);
  PMRelease(paper);
  // Called by hand because a new page format is no control action and so triggers no refresh.
  panel->refresh();
  EXPECT_EQ(panel->itemStates(), c.itemStates);
  // The mark is Letter in both cases; a pass that asked the PPD would never rule out Hold.
  EXPECT_EQ(panel->marked("PageSize"), "Letter");
}

// 612 by 1008 is the PPD's Legal, so the constraint holds and Hold goes; 612 by 792 is Letter and
// leaves the items alone.
INSTANTIATE_TEST_SUITE_P(UIConstraints, PageSizeConstraint,
                         testing::ValuesIn(std::initializer_list<PaperCase>{
                             {"LegalDocument", 1008, "++-"},
                             {"LetterDocument", 792, "+++"},
                         }),
                         [](const auto& info) { return info.param.name; });

struct ExactCase {
  const char* name;
  const char* constraint;
  // True means that the constraint did not take effect.
  bool checkBoxEnabled;
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

class ExactComparison : public testing::TestWithParam<ExactCase> {};

// The job's print mode is Hold, chosen by the user.
TEST_P(ExactComparison, OnlyTheSameBytesMatch) {
  const ExactCase& c = GetParam();
  const auto panel = MakePanel(PanelPPD(c.constraint));
  ASSERT_TRUE(UserInput::chooseItem(panel->popUp_.get(), 2));
  EXPECT_EQ(panel->checkBox_->isEnabled(), c.checkBoxEnabled);
}

// Only the first case matches in full. A difference in case or a longer name is no match, and an
// empty first choice is compared like any other text, so it does not stand for every choice as an
// empty second one does.
INSTANTIATE_TEST_SUITE_P(
    UIConstraints, ExactComparison,
    testing::ValuesIn(std::initializer_list<ExactCase>{
        {"SameBytes", "*UIConstraints: *OVPrintMode Hold *OVDuplicateJob True\n", false},
        {"FirstChoiceInAnotherCase", "*UIConstraints: *OVPrintMode hold *OVDuplicateJob True\n", true},
        {"SecondOptionInAnotherCase", "*UIConstraints: *OVPrintMode Hold *ovduplicatejob True\n", true},
        {"FirstChoiceLonger", "*UIConstraints: *OVPrintMode Holder *OVDuplicateJob True\n", true},
        {"EmptyFirstChoiceNeedsAnEmptyValue", "*UIConstraints: *OVPrintMode *OVDuplicateJob True\n", true},
        {"SecondOptionNotOnThePanel", "*UIConstraints: *OVPrintMode Hold *Collate True\n", true},
        {"FirstOptionNotInThePPD", "*UIConstraints: *OVNothing Hold *OVDuplicateJob True\n", true},
    }),
    [](const auto& info) { return info.param.name; });

struct LimitCase {
  const char* name;
  int fillers;  // constraints that concern no option of the panel, ahead of the panel's own
  // How many constraints the panel gets for its own keys, not how many the PPD has.
  int32_t selected;
  bool popUpEnabled;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ConsideredLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(ConsideredLimit, OnlyTheFirst8192ConstraintsAreConsidered) {
  const LimitCase& c = GetParam();
  std::string constraints;
  // Collate and PageSize are not in the key table, so these lines take up places among the
  // considered constraints without being selected.
  for (int i = 0; i < c.fillers; ++i) constraints += "*UIConstraints: *Collate True *PageSize Legal\n";
  // False is the box's default, so this holds in the first pass without a click, and its empty
  // second choice disables the pop-up.
  constraints += "*UIConstraints: *OVDuplicateJob False *OVPrintMode\n";
  const auto panel = MakePanel(PanelPPD(constraints));
  // The total counts the constraints beyond the limit too; the limit applies to the selection.
  EXPECT_EQ(panel->job_.context.CstList.iNumOfUIConstraints, c.fillers + 1);
  EXPECT_EQ(panel->cstCount_, c.selected);
  EXPECT_EQ(panel->popUp_->isEnabled(), c.popUpEnabled);
}

// With 8191 lines ahead, the panel's constraint is number 8192 and is still selected. One more
// line makes it number 8193, so nothing is selected and the pop-up stays enabled.
INSTANTIATE_TEST_SUITE_P(UIConstraints, ConsideredLimit,
                         testing::ValuesIn(std::initializer_list<LimitCase>{
                             {"Last8192ndIsSelected", 8191, 1, false},
                             {"The8193rdIsNot", 8192, 0, true},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST(UIConstraints, RelatedControlsStopAfterSixteen) {
  // Owns the labels, while the definitions carry bare pointers; it has to live until the table is
  // released.
  std::vector<CFRef<NSTextField*>> labels;
  std::vector<PDEControlDataDef> defs;
  auto base = CFRef<NSButton*>::adopt(new NSButton());
  defs.push_back({1, base.get(), kPDEControlKindCheckBox, nullptr});
  std::vector<int32_t> ids;
  // Twenty labels with the IDs 100 to 119, four more than are handled.
  for (int16_t id = 100; id < 120; ++id) {
    labels.push_back(CFRef<NSTextField*>::adopt(new NSTextField()));
    defs.push_back({id, labels.back().get(), kPDEControlKindStaticText, nullptr});
    ids.push_back(id);
  }
  PDEControlDataTbl* table = nullptr;
  CTblCreate(&table, defs.data(), static_cast<int16_t>(defs.size()), nullptr);
  const RelatedControls related{static_cast<int32_t>(ids.size()), ids.data()};
  const SetupPPDKey keys[] = {{"OVDuplicateJob", 1, &related}, {"", 0, nullptr}};
  // Gives the labels their black text, from which the graying can be told.
  mEnableALL(table);
  // The base control is still enabled, so this call must leave its labels black.
  UIConstraintsPPDDisableRelatedControl(table, PDEControlDataGetByIndex(table, 0), keys, 1);
  EXPECT_EQ(*labels[0]->textColor(), *NSColor::blackColor());
  base->setEnabled(false);
  UIConstraintsPPDDisableRelatedControl(table, PDEControlDataGetByIndex(table, 0), keys, 1);
  // Labels 0 to 15, IDs 100 to 115, turn gray; 116 to 119 keep their color.
  for (size_t i = 0; i < labels.size(); ++i)
    EXPECT_EQ(*labels[i]->textColor() == *NSColor::grayColor(), i < 16) << "label " << i;
  CTblRelease(&table);
}

TEST(UIConstraintsList, NullArgumentsAreRefused) {
  // Any value the function would not write by itself: it must still be there after the refused
  // call.
  int32_t count = 7;
  EXPECT_EQ(UIConstraintsPPDInitializeArgument(nullptr, nullptr), -50);
  EXPECT_EQ(CreateUIConstrainstPPDListForEveryUserPaneArgument(kKeyTable, &count, nullptr), nullptr);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(UIConstraintsPPDFinalize(nullptr), -50);
  // Unlike the other calls, releasing takes a null list as nothing to do and reports success.
  EXPECT_EQ(ReleaseUIConstrainstPPDListForEveryUserPaneArgument(nullptr), 0);
}

TEST(UIConstraintsList, TablesAreChainedInOrderAndReleased) {
  TempPPD ppd(
      PanelPPD("*UIConstraints: *OVPrintMode Hold *OVDuplicateJob True\n"
               "*UIConstraints: *Collate True *PageSize Legal\n"
               "*UIConstraints: *Collate True *OVPrintMode Secure\n"));
  _UIConstraintsList list;
  ASSERT_EQ(UIConstraintsPPDInitializeArgument(ppd.get(), &list), 0);
  ASSERT_EQ(list.iNumOfUIConstraints, 3);
  int32_t count = -1;
  const ppd_const_t* first = CreateUIConstrainstPPDListForEveryUserPaneArgument(kKeyTable, &count, &list);
  // The first and third constraints: one has both options in the key table, the other only its
  // second. A match on either side is enough, and the PPD's order is kept.
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(first[0].option1, "OVPrintMode");
  EXPECT_STREQ(first[1].option2, "OVPrintMode");
  EXPECT_STREQ(first[1].choice2, "Secure");
  // Selects the second and third constraints, both of which have Collate as their first option.
  const SetupPPDKey collateOnly[] = {{"Collate", 1, nullptr}, {"", 0, nullptr}};
  const ppd_const_t* second = CreateUIConstrainstPPDListForEveryUserPaneArgument(collateOnly, &count, &list);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(list.iNumOfLocalAlloc, 2);
  // New tables go to the end of the chain, so the top is the oldest. Each node owns its array,
  // which is the pointer the caller was given.
  EXPECT_EQ(list.pTopOfLocalCtrl->pLocalConstT.get(), first);
  EXPECT_EQ(list.pTopOfLocalCtrl->pNext->pLocalConstT.get(), second);
  EXPECT_EQ(list.pTopOfLocalCtrl->pNext->pPrev, list.pTopOfLocalCtrl);
  // Frees the arrays behind first and second, so neither may be read from here on. The full list
  // from the PPD stays until it is finalized.
  EXPECT_EQ(ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&list), 0);
  EXPECT_EQ(list.pTopOfLocalCtrl, nullptr);
  EXPECT_EQ(list.iNumOfLocalAlloc, 0);
  EXPECT_EQ(UIConstraintsPPDFinalize(&list), 0);
  EXPECT_EQ(list.iNumOfUIConstraints, 0);
  EXPECT_EQ(list.ppdConstT, nullptr);
}

}  // namespace
