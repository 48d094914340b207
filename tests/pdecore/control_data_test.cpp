// The control data table and the control table's lookups, on real PPDs and
// real controls of the platform, driven by simulated user input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/AppKit.h"
#include "platform/Foundation.h"
#include "pdecore/ControlData.h"
#include "pdecore/ControlTable.h"
#include "pdecore/CoreContext.h"
#include "pdecore/TicketStore.h"

namespace {

using coretest::DialogJob;
using coretest::PPDHeader;
using coretest::Str;
using coretest::TempPPD;

// The order of the choices matters, because the tests use control values as positions in it: check
// box state 1 is True, and pop-up index 2 is Hold. The pop-up titles in the fixture follow the
// same order.
const std::string kControlsPPD = PPDHeader() + R"PPD(
*OpenUI *OVJobAccount/Job Accounting: Boolean
*DefaultOVJobAccount: False
*OVJobAccount False/Off: ""
*OVJobAccount True/On: ""
*CloseUI: *OVJobAccount
*OpenUI *OVPrintMode/Print Mode: PickOne
*DefaultOVPrintMode: Normal
*OVPrintMode Normal/Normal Print: ""
*OVPrintMode Secure/Secure Print: ""
*OVPrintMode Hold/Hold Print: ""
*CloseUI: *OVPrintMode
)PPD";

// adopt takes over the reference that new hands out, so the object is released with the CFRef and
// needs no further release.
template <class T>
CFRef<T*> Make() {
  return CFRef<T*>::adopt(new T());
}

// A pop-up with one item per title, the first selected.
CFRef<NSPopUpButton*> PopUpWithItems(std::initializer_list<const char*> titles) {
  CFRef<NSPopUpButton*> popUp = Make<NSPopUpButton>();
  for (const char* title : titles) popUp->addItemWithTitle(Str(title).get());
  return popUp;
}

// No cell is selected in a new matrix, which the radio cases without a click depend on.
CFRef<NSMatrix*> Matrix(CFIndex rows, CFIndex columns) {
  CFRef<NSMatrix*> matrix = Make<NSMatrix>();
  matrix->renewRows(rows, columns);
  return matrix;
}

// A control data table that goes with the test.
class Table {
 public:
  // Many tests pass a temporary vector, which is gone once the constructor call ends, so the table
  // has to hold copies of the rows. The controls must be kept alive by the test.
  Table(const std::vector<PDEControlDataDef>& defs, ppd_file_t* ppd) {
    CTblCreate(&table_, defs.data(), static_cast<int16_t>(defs.size()), ppd);
  }
  // CTblRelease takes the address of the pointer because it also sets it to null.
  ~Table() { CTblRelease(&table_); }
  // Two wrappers around one table would release it twice, so copying is ruled out.
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  PDEControlDataTbl* get() const { return table_; }
  // Gives null for an index outside the table, so a test with a wrong index gets the neutral
  // values of a null item.
  PDEControlData* item(int32_t index) const { return PDEControlDataGetByIndex(table_, index); }

 private:
  PDEControlDataTbl* table_ = nullptr;
};

// The controls of a panel like the secure print panel's, bound to the PPD.
class ControlData : public testing::Test {
 protected:
  void SetUp() override {
    // Checked first, since the PPD is what the job, the tables and the marks of these tests are
    // built on.
    ASSERT_NE(ppd_.get(), nullptr);
    PDECoreOnInitialize(&job_.record);
    // Cleared after the core's set-up, so the tests that compare the whole log see only the lines
    // written from here on.
    NSLogClearLines();
  }

  // Reads the panel's model dictionary. Null means that nothing was stored under the key, which
  // several tests expect of a writer that must stay silent.
  CFTypeRef stored(const char* key) {
    return CFDictionaryGetValue(PDECoreGetModelDictionary(&job_.record), CFStringMakeConstant(key));
  }
  bool marked(const char* keyword, const char* choice) { return ppdIsMarked(ppd_.get(), keyword, choice) != 0; }

  // The order of these members counts: the job takes the PPD and the definitions take the
  // controls, and members are built in the order they are declared and destroyed in reverse.
  TempPPD ppd_{kControlsPPD};
  DialogJob job_{ppd_.get()};
  CFRef<NSButton*> checkBox_ = Make<NSButton>();
  CFRef<NSPopUpButton*> popUp_ = PopUpWithItems({"Normal Print", "Secure Print", "Hold Print"});
  CFRef<NSTextField*> label_ = Make<NSTextField>();
  // Its option OVMissing is not in the PPD, so this row shows what happens to a control whose
  // option cannot be found.
  CFRef<NSPopUpButton*> missingPopUp_ = PopUpWithItems({"One"});
  // The identifiers are not in ascending order, so index and identifier cannot be mixed up
  // unnoticed. The label shares its key with the pop-up, which shows that the kind, not the key,
  // decides whether a row gets an option record.
  std::vector<PDEControlDataDef> defs_{
      {500, checkBox_.get(), kPDEControlKindCheckBox, CFSTR("OVJobAccount")},
      {400, popUp_.get(), kPDEControlKindPopUp, CFSTR("OVPrintMode")},
      {450, label_.get(), kPDEControlKindStaticText, CFSTR("OVPrintMode")},
      {401, missingPopUp_.get(), kPDEControlKindPopUp, CFSTR("OVMissing")},
  };
};

TEST_F(ControlData, CreateCopiesTheDefinitionsAndBuildsTheOptionRecords) {
  // Switched on beforehand so that the checks at the end prove that building the table switches it
  // off, also for the pop-up whose option is missing.
  missingPopUp_->setAutoenablesItems(true);
  popUp_->setAutoenablesItems(true);
  Table table(defs_, ppd_.get());

  ASSERT_EQ(PDEControlDataTblGetCount(table.get()), 4);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(PDEControlDataID(table.item(i)), defs_[i].id) << i;
    EXPECT_EQ(PDEControlDataKind(table.item(i)), defs_[i].kind) << i;
    // Keys are compared as pointers: the table holds the very string object of the definition, not
    // an equal one.
    EXPECT_EQ(PDEControlDataKey(table.item(i)), defs_[i].key) << i;
    EXPECT_EQ(table.item(i)->control, defs_[i].control) << i;
  }
  ASSERT_NE(PDEControlDataPPDInfo(table.item(0)), nullptr);
  EXPECT_EQ(PDEControlDataPPDInfo(table.item(0))->numChoices, 2);
  ASSERT_NE(PDEControlDataPPDInfo(table.item(1)), nullptr);
  EXPECT_EQ(PDEControlDataPPDInfo(table.item(1))->numChoices, 3);
  EXPECT_EQ(PDEControlDataPPDInfo(table.item(2)), nullptr) << "static texts have no option record";
  EXPECT_EQ(PDEControlDataPPDInfo(table.item(3)), nullptr);
  // Exactly one line: the missing option is reported once, and the label, which has no record
  // either, is not reported.
  EXPECT_EQ(NSLogCopyLines(), std::vector<std::string>{"keyword:OVMissing is NULL"});
  EXPECT_FALSE(popUp_->autoenablesItems());
  EXPECT_FALSE(missingPopUp_->autoenablesItems());
}

TEST_F(ControlData, PopUpItemStatesStayAsSetWhenTheUserOpensTheMenu) {
  // With automatic enabling left on, AppKit works out the item states again when the menu opens
  // and would undo a state set by hand. CTblCreate therefore has to turn it off.
  popUp_->setAutoenablesItems(true);
  Table table(defs_, ppd_.get());
  PDEControlData* popUp = PDEControlDataGetByID(table.get(), 400);

  // Item numbers start at 1 while chooseItem counts from 0, so number 2 here and index 1 in the
  // next line are the same item.
  PDEControlDataItemSetEnabled(popUp, 2, false);
  EXPECT_FALSE(UserInput::chooseItem(popUp_.get(), 1)) << "a disabled item cannot be chosen";
  EXPECT_FALSE(PDEControlDataItemIsEnabled(popUp, 2));
  // The refused choice leaves the first item selected, which is 0 on the zero-based scale.
  EXPECT_EQ(PDEControlDataGetIntValue(popUp, true), 0);
}

TEST_F(ControlData, WithoutAPPDNoItemHasAnOptionRecord) {
  Table table(defs_, nullptr);
  ASSERT_EQ(PDEControlDataTblGetCount(table.get()), 4);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(PDEControlDataPPDInfo(table.item(i)), nullptr) << i;
  // Without a PPD no option is looked up, so even OVMissing causes no log line.
  EXPECT_TRUE(NSLogCopyLines().empty());
}

TEST(ControlDataTable, EmptyAndNullTablesHaveNoItems) {
  Table empty({}, nullptr);
  // A count of zero still gives a table, unlike a null table pointer, though both report no items.
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(PDEControlDataTblGetCount(empty.get()), 0);
  EXPECT_EQ(PDEControlDataGetByIndex(empty.get(), 0), nullptr);

  EXPECT_EQ(PDEControlDataTblGetCount(nullptr), 0);
  EXPECT_EQ(PDEControlDataGetByIndex(nullptr, 0), nullptr);
  EXPECT_EQ(PDEControlDataGetByID(nullptr, 400), nullptr);
  EXPECT_EQ(CTblGetID(nullptr, nullptr), -1);
  // The count of 3 comes with no rows and nowhere to put the table, so the call must return before
  // it reads a definition. This call and the next have no result to check; returning at all is the
  // test.
  CTblCreate(nullptr, nullptr, 3, nullptr);
  CTblRelease(nullptr);
}

TEST(ControlDataTable, ReleaseClearsTheCallersReference) {
  CFRef<NSButton*> box = Make<NSButton>();
  const PDEControlDataDef def{1, box.get(), kPDEControlKindCheckBox, CFSTR("OVJobAccount")};
  PDEControlDataTbl* table = nullptr;
  // Built without the wrapper, because the test has to see the pointer itself after the release.
  CTblCreate(&table, &def, 1, nullptr);
  ASSERT_NE(table, nullptr);
  CTblRelease(&table);
  EXPECT_EQ(table, nullptr);
}

TEST(ControlDataTable, LookupsFindTheFirstMatch) {
  CFRef<NSButton*> first = Make<NSButton>();
  CFRef<NSButton*> second = Make<NSButton>();
  // Both keys of a lookup occur twice: identifier 7 in rows 0 and 1, and the control first in rows
  // 0 and 2.
  Table table({{7, first.get(), kPDEControlKindCheckBox, CFSTR("A")},
               {7, second.get(), kPDEControlKindCheckBox, CFSTR("B")},
               {8, first.get(), kPDEControlKindCheckBox, CFSTR("C")}},
              nullptr);

  // The pointer comparison works because CFSTR gives the same object for the same text within this
  // file.
  EXPECT_EQ(PDEControlDataKey(PDEControlDataGetByID(table.get(), 7)), CFSTR("A"));
  EXPECT_EQ(PDEControlDataGetByID(table.get(), 9), nullptr);
  // Row 0 answers with 7; a search from the end would give 8 from row 2.
  EXPECT_EQ(CTblGetID(table.get(), first.get()), 7);
  EXPECT_EQ(CTblGetID(table.get(), second.get()), 7);
  EXPECT_EQ(CTblGetID(table.get(), nullptr), -1);
  // The two indexes just outside the valid range 0 to 2.
  EXPECT_EQ(PDEControlDataGetByIndex(table.get(), -1), nullptr);
  EXPECT_EQ(PDEControlDataGetByIndex(table.get(), 3), nullptr);
}

TEST(ControlDataTable, DefinitionsGiveTheLow32BitsOfTheKindAndTheSignOfTheID) {
  CFRef<NSButton*> box = Make<NSButton>();
  // Where pointers have 64 bits the value is 0x0000ABCD63626F78. The kind keeps the low half,
  // 0x63626F78, which is the check box kind again.
  const uintptr_t wide = (uintptr_t{0xABCD} << (sizeof(uintptr_t) > 4 ? 32 : 0)) | kPDEControlKindCheckBox;
  Table table({{-2, box.get(), wide, nullptr}}, nullptr);
  EXPECT_EQ(PDEControlDataKind(table.item(0)), kPDEControlKindCheckBox);
  // A negative identifier must come back negative and not as a large positive number.
  EXPECT_EQ(PDEControlDataID(table.item(0)), -2);
}

// Every accessor and writer takes a null item, so the result of a failed lookup can be passed
// straight on. The neutral values differ: the identifier is 0, while values and counts are -1.
TEST(ControlDataItem, NullItemGivesTheNeutralValues) {
  EXPECT_EQ(PDEControlDataID(nullptr), 0);
  // All bits set matches none of the kinds, so a comparison with a real kind fails.
  EXPECT_EQ(PDEControlDataKind(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(PDEControlDataKey(nullptr), nullptr);
  EXPECT_EQ(PDEControlDataPPDInfo(nullptr), nullptr);
  EXPECT_FALSE(PDEControlDataIsEnabled(nullptr));
  EXPECT_EQ(PDEControlDataGetIntValue(nullptr, true), -1);
  EXPECT_EQ(PDEControlDataItemGetCount(nullptr), -1);
  EXPECT_FALSE(PDEControlDataItemIsEnabled(nullptr, 1));
  // The calls from here on give nothing back; the test passes when they return without touching
  // the null item or session.
  PDEControlDataSetEnabled(nullptr, false);
  PDEControlDataSetIntValue(nullptr, 1, true);
  PDEControlDataItemSetEnabled(nullptr, 1, false);
  UpdateTicketWithPDEControl(nullptr, nullptr);
  PDECustomSetJobTicketWithArgument(nullptr, nullptr);
}

struct FourCharCase {
  const char* name;
  uint32_t kind;
  uint32_t value;
};

void PrintTo(const FourCharCase& c, std::ostream* os) { *os << c.name; }

class FourCharKinds : public testing::TestWithParam<FourCharCase> {};

// The expected numbers are written out, so a change in the byte order of the constants is noticed.
// For cbox the letters are 63, 62, 6F and 78 in hexadecimal, which gives 0x63626F78.
TEST_P(FourCharKinds, AreTheFourLettersFirstLetterHighest) { EXPECT_EQ(GetParam().kind, GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Kinds, FourCharKinds,
                         testing::Values(FourCharCase{"cbox", kPDEControlKindCheckBox, 0x63626F78},
                                         FourCharCase{"popb", kPDEControlKindPopUp, 0x706F7062},
                                         FourCharCase{"rgrp", kPDEControlKindRadioGroup, 0x72677270},
                                         FourCharCase{"etxt", kPDEControlKindEditText, 0x65747874},
                                         FourCharCase{"eutx", kPDEControlKindUnicodeEditText, 0x65757478},
                                         FourCharCase{"stxt", kPDEControlKindStaticText, 0x73747874},
                                         FourCharCase{"icon", kPDEControlKindIcon, 0x69636F6E},
                                         FourCharCase{"datb", kPDEControlKindDataBrowser, 0x64617462},
                                         FourCharCase{"grpb", kPDEControlKindGroupBox, 0x67727062}),
                         [](const testing::TestParamInfo<FourCharCase>& info) { return info.param.name; });

// ------------------------------------------------------------ values

TEST_F(ControlData, PopUpValueIsTheChosenItemOnBothScales) {
  Table table(defs_, ppd_.get());
  PDEControlData* popUp = PDEControlDataGetByID(table.get(), 400);

  ASSERT_TRUE(UserInput::chooseItem(popUp_.get(), 2));
  // The last argument selects the scale: true counts from 0, false from 1. The third item is
  // therefore 2 on one and 3 on the other.
  EXPECT_EQ(PDEControlDataGetIntValue(popUp, true), 2);
  EXPECT_EQ(PDEControlDataGetIntValue(popUp, false), 3);

  PDEControlDataSetIntValue(popUp, 1, true);
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 1);
  // The same number 1 now means the first item, so the selection moves from index 1 back to 0.
  PDEControlDataSetIntValue(popUp, 1, false);
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 0);
  EXPECT_EQ(PDEControlDataItemGetCount(popUp), 3);
}

TEST_F(ControlData, PopUpWithoutItsOptionHasNoValueAndKeepsItsSelection) {
  // Index 1 is neither the selection a new pop-up starts with nor the 2 that is set below, so
  // finding it unchanged proves that the write did nothing.
  ASSERT_TRUE(UserInput::chooseItem(popUp_.get(), 1));
  Table table(defs_, nullptr);
  PDEControlData* popUp = PDEControlDataGetByID(table.get(), 400);

  EXPECT_EQ(PDEControlDataGetIntValue(popUp, true), -1);
  PDEControlDataSetIntValue(popUp, 2, true);
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 1);
  EXPECT_EQ(PDEControlDataItemGetCount(popUp), 3) << "its items can still be counted";
}

TEST_F(ControlData, CheckBoxValueIsItsState) {
  Table table(defs_, ppd_.get());
  PDEControlData* box = PDEControlDataGetByID(table.get(), 500);

  EXPECT_EQ(PDEControlDataGetIntValue(box, false), 0);
  ASSERT_TRUE(UserInput::click(checkBox_.get()));
  // The scale makes no difference to a check box: on is 1 both ways, with no offset added.
  EXPECT_EQ(PDEControlDataGetIntValue(box, false), 1);
  EXPECT_EQ(PDEControlDataGetIntValue(box, true), 1);
  PDEControlDataSetIntValue(box, 0, false);
  EXPECT_EQ(checkBox_->state(), NSOffState);
  // A check box has no items, which is reported as -1 and not as 0.
  EXPECT_EQ(PDEControlDataItemGetCount(box), -1);
}

// One matrix layout with a click, the values read after it, and a value then written back. A count
// of -1 marks a layout that is not accepted as a radio group.
struct RadioCase {
  const char* name;
  CFIndex rows;
  CFIndex columns;
  CFIndex clickRow;  // the cell the user clicks first (-1: none)
  CFIndex clickColumn;
  int32_t zeroBasedValue;  // the value read after the click
  int32_t count;
  int32_t setZeroBased;  // then set on the 0-based scale...
  CFIndex selectedRow;   // ...which selects this cell
  CFIndex selectedColumn;
};

void PrintTo(const RadioCase& c, std::ostream* os) { *os << c.name; }

class RadioGroup : public testing::TestWithParam<RadioCase> {};

TEST_P(RadioGroup, ValueCountAndSelection) {
  const RadioCase& c = GetParam();
  CFRef<NSMatrix*> matrix = Matrix(c.rows, c.columns);
  if (c.clickRow >= 0) {
    ASSERT_TRUE(UserInput::selectCell(matrix.get(), c.clickRow, c.clickColumn));
  }
  Table table({{1, matrix.get(), kPDEControlKindRadioGroup, CFSTR("OVMode")}}, nullptr);
  PDEControlData* group = table.item(0);

  EXPECT_EQ(PDEControlDataGetIntValue(group, true), c.zeroBasedValue);
  // Normally the 1-based value is one more than the 0-based one, also without a selection:
  // SingleCell gives -1 and 0. Only a matrix that is no group, where the count is -1 as well,
  // gives -1 on both scales.
  EXPECT_EQ(PDEControlDataGetIntValue(group, false), c.zeroBasedValue < 0 && c.count < 0 ? -1 : c.zeroBasedValue + 1);
  EXPECT_EQ(PDEControlDataItemGetCount(group), c.count);

  // For a matrix that is no group the write has to change nothing: TwoByTwoIsNoGroup keeps the
  // clicked cell 1, 1, and NoRows stays without a selection.
  PDEControlDataSetIntValue(group, c.setZeroBased, true);
  EXPECT_EQ(matrix->selectedRow(), c.selectedRow);
  EXPECT_EQ(matrix->selectedColumn(), c.selectedColumn);
  PDEControlDataSetIntValue(group, c.setZeroBased + 1, false);
  EXPECT_EQ(matrix->selectedRow(), c.selectedRow) << "the 1-based scale addresses the same cell";
  EXPECT_EQ(matrix->selectedColumn(), c.selectedColumn);
}

// The index runs along whichever side is longer than one. In SingleColumn a click on row 1 reads
// as 1 of 3, and setting 2 selects row 2, column 0.
INSTANTIATE_TEST_SUITE_P(Layouts, RadioGroup,
                         testing::Values(RadioCase{"SingleRow", 1, 3, 0, 2, 2, 3, 1, 0, 1},
                                         RadioCase{"SingleColumn", 3, 1, 1, 0, 1, 3, 2, 2, 0},
                                         RadioCase{"SingleCell", 1, 1, -1, -1, -1, 1, 0, 0, 0},
                                         RadioCase{"TwoByTwoIsNoGroup", 2, 2, 1, 1, -1, -1, 0, 1, 1},
                                         RadioCase{"NoRows", 0, 0, -1, -1, -1, -1, 0, -1, -1}),
                         [](const testing::TestParamInfo<RadioCase>& info) { return info.param.name; });

// ------------------------------------------------------------ item states

struct ItemStateCase {
  const char* name;
  int32_t itemNumber;     // disabled through the table
  int32_t indexDisabled;  // the item that turns disabled (-1: none)
};

void PrintTo(const ItemStateCase& c, std::ostream* os) { *os << c.name; }

class ItemStates : public testing::TestWithParam<ItemStateCase> {};

TEST_P(ItemStates, AddressItemsByNumberFromOne) {
  const ItemStateCase& c = GetParam();
  CFRef<NSPopUpButton*> popUp = PopUpWithItems({"A", "B", "C"});
  CFRef<NSMatrix*> column = Matrix(3, 1);
  CFRef<NSMatrix*> row = Matrix(1, 3);
  CFRef<NSMatrix*> square = Matrix(2, 2);
  // A pop-up, a column and a row with three items each must number them alike. The square matrix
  // comes last so that the loop over the first three table rows can leave it out.
  Table table({{1, popUp.get(), kPDEControlKindPopUp, nullptr},
               {2, column.get(), kPDEControlKindRadioGroup, nullptr},
               {3, row.get(), kPDEControlKindRadioGroup, nullptr},
               {4, square.get(), kPDEControlKindRadioGroup, nullptr}},
              nullptr);
  for (int32_t i = 0; i < 4; ++i) PDEControlDataItemSetEnabled(table.item(i), c.itemNumber, false);

  for (CFIndex index = 0; index < 3; ++index) {
    const bool enabled = index != c.indexDisabled;
    // The direct checks on the controls use the index, the table's functions this number; index 2
    // is number 3.
    const int32_t number = static_cast<int32_t>(index) + 1;
    EXPECT_EQ(popUp->itemAtIndex(index)->isEnabled(), enabled) << index;
    EXPECT_EQ(column->cellAtRow(index, 0)->isEnabled(), enabled) << index;
    EXPECT_EQ(row->cellAtRow(0, index)->isEnabled(), enabled) << index;
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(PDEControlDataItemIsEnabled(table.item(i), number), enabled) << index;
  }
  EXPECT_TRUE(square->cellAtRow(0, 0)->isEnabled()) << "a square matrix has no numbered items";
  EXPECT_FALSE(PDEControlDataItemIsEnabled(table.item(3), 1));
  // False also stands for an item that does not exist, so it does not prove that something was
  // disabled.
  EXPECT_FALSE(PDEControlDataItemIsEnabled(table.item(0), 4));
  EXPECT_FALSE(PDEControlDataItemIsEnabled(table.item(0), -1));
}

INSTANTIATE_TEST_SUITE_P(Numbers, ItemStates,
                         testing::Values(ItemStateCase{"ZeroIsTheFirst", 0, 0}, ItemStateCase{"OneIsTheFirst", 1, 0},
                                         ItemStateCase{"ThreeIsTheLast", 3, 2},
                                         ItemStateCase{"BeyondTheLastIsNone", 4, -1},
                                         ItemStateCase{"NegativeIsNone", -1, -1}),
                         [](const testing::TestParamInfo<ItemStateCase>& info) { return info.param.name; });

TEST(ControlDataItem, CheckBoxHasNoItems) {
  CFRef<NSButton*> box = Make<NSButton>();
  Table table({{1, box.get(), kPDEControlKindCheckBox, nullptr}}, nullptr);
  // The call must not fall back on the control as a whole: the box stays enabled although its item
  // 1 reads as disabled.
  PDEControlDataItemSetEnabled(table.item(0), 1, false);
  EXPECT_FALSE(PDEControlDataItemIsEnabled(table.item(0), 1));
  EXPECT_TRUE(box->isEnabled());
}

// ------------------------------------------------------------ enabling

struct EnableCase {
  const char* name;
  uint32_t kind;
  const char* interfaceStyle;  // null: not set
  bool enabled;
  bool controlEnabledAfter;
  const NSColor* labelColor;  // the label's colour afterwards
};

void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }

class SetEnabled : public testing::TestWithParam<EnableCase> {
 protected:
  // The user defaults are shared by the whole process, so a style left behind would turn the
  // labels of later tests white.
  void TearDown() override { NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("AppleInterfaceStyle")); }
};

TEST_P(SetEnabled, ByKind) {
  const EnableCase& c = GetParam();
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  if (c.interfaceStyle != nullptr) defaults->setObject(Str(c.interfaceStyle).get(), CFSTR("AppleInterfaceStyle"));
  // A text field stands in for every kind. The table goes by the kind of its row, so the same
  // control shows how each kind is treated.
  CFRef<NSTextField*> label = Make<NSTextField>();
  // Starts in the opposite state, so a control that was left alone can be told from one that was
  // set. For LabelTurnsBlackInTheLightAppearance the field starts disabled and stays so, as only
  // its colour is changed.
  label->setEnabled(!c.enabled);
  // Gray is the starting colour, so the cases that expect gray for a check box, pop-up, group box
  // or data browser check that the colour was not touched.
  label->setTextColor(NSColor::grayColor());
  Table table({{1, label.get(), c.kind, nullptr}}, nullptr);

  PDEControlDataSetEnabled(table.item(0), c.enabled);

  EXPECT_EQ(label->isEnabled(), c.controlEnabledAfter);
  EXPECT_EQ(PDEControlDataIsEnabled(table.item(0)), c.controlEnabledAfter);
  // Compares the colours by value, not the pointers to them.
  EXPECT_EQ(*label->textColor(), *c.labelColor);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SetEnabled,
    testing::Values(
        EnableCase{"LabelTurnsGrayAndStaysEnabled", kPDEControlKindStaticText, nullptr, false, true,
                   NSColor::grayColor()},
        EnableCase{"LabelTurnsBlackInTheLightAppearance", kPDEControlKindStaticText, nullptr, true, false,
                   NSColor::blackColor()},
        EnableCase{"LabelTurnsWhiteInTheDarkAppearance", kPDEControlKindStaticText, "Dark", true, false,
                   NSColor::whiteColor()},
        EnableCase{"OnlyDarkExactlyIsDark", kPDEControlKindStaticText, "dark", true, false, NSColor::blackColor()},
        EnableCase{"CheckBoxIsDisabled", kPDEControlKindCheckBox, nullptr, false, false, NSColor::grayColor()},
        EnableCase{"PopUpIsEnabled", kPDEControlKindPopUp, nullptr, true, true, NSColor::grayColor()},
        EnableCase{"GroupBoxIsLeftAlone", kPDEControlKindGroupBox, nullptr, false, true, NSColor::grayColor()},
        EnableCase{"DataBrowserIsLeftAlone", kPDEControlKindDataBrowser, nullptr, true, false, NSColor::grayColor()}),
    [](const testing::TestParamInfo<EnableCase>& info) { return info.param.name; });

TEST_F(ControlData, DisabledCheckBoxTakesNoClick) {
  Table table(defs_, ppd_.get());
  PDEControlDataSetEnabled(PDEControlDataGetByID(table.get(), 500), false);
  EXPECT_FALSE(UserInput::click(checkBox_.get()));
  EXPECT_EQ(checkBox_->state(), NSOffState);
}

// ------------------------------------------------------------ ticket writers

TEST_F(ControlData, UpdateTicketStoresAndMarksTheChoiceTheUserMade) {
  Table table(defs_, ppd_.get());

  ASSERT_TRUE(UserInput::click(checkBox_.get()));
  UpdateTicketWithPDEControl(PDEControlDataGetByID(table.get(), 500), &job_.record);
  ASSERT_TRUE(UserInput::chooseItem(popUp_.get(), 2));
  UpdateTicketWithPDEControl(PDEControlDataGetByID(table.get(), 400), &job_.record);

  EXPECT_TRUE(CFEqual(stored("OVJobAccount"), CFSTR("True")));
  EXPECT_TRUE(CFEqual(stored("OVPrintMode"), CFSTR("Hold")));
  EXPECT_TRUE(marked("OVJobAccount", "True"));
  EXPECT_TRUE(marked("OVPrintMode", "Hold"));
  // The pop-up stands at 2 while the record still says 0, so curIndex cannot be read as the
  // current choice after this writer. PDECustomSetJobTicketWithArgument does move it.
  EXPECT_EQ(PDEControlDataPPDInfo(PDEControlDataGetByID(table.get(), 400))->curIndex, 0)
      << "this writer leaves the record's current choice";
}

TEST_F(ControlData, UpdateTicketWritesNothingForEditTextsOrPopUpsWithoutSelection) {
  CFRef<NSButton*> box = Make<NSButton>();
  // The box is on and its key names a real option, so a writer that ignored the edit text kinds
  // would store True and fail the checks below.
  box->setState(NSOnState);
  // A pop-up without items has no selection, hence no position to look up among the choices of
  // OVPrintMode.
  CFRef<NSPopUpButton*> empty = Make<NSPopUpButton>();
  Table table({{1, box.get(), kPDEControlKindEditText, CFSTR("OVJobAccount")},
               {2, box.get(), kPDEControlKindUnicodeEditText, CFSTR("OVJobAccount")},
               {3, empty.get(), kPDEControlKindPopUp, CFSTR("OVPrintMode")}},
              ppd_.get());
  for (int32_t i = 0; i < 3; ++i) UpdateTicketWithPDEControl(table.item(i), &job_.record);

  EXPECT_EQ(stored("OVJobAccount"), nullptr);
  EXPECT_EQ(stored("OVPrintMode"), nullptr);
  EXPECT_FALSE(marked("OVJobAccount", "True"));
}

TEST_F(ControlData, SetJobTicketMovesTheCurrentChoiceStoresAndMarksIt) {
  Table table(defs_, ppd_.get());
  PDEControlData* popUp = PDEControlDataGetByID(table.get(), 400);
  // Setting the value moves only the control; the store and the marks change with the next call.
  PDEControlDataSetIntValue(popUp, 1, true);

  PDECustomSetJobTicketWithArgument(popUp, &job_.record);

  // Position 1 leads to all three results: the record's current choice, the stored keyword Secure
  // and the mark in the PPD.
  EXPECT_EQ(PDEControlDataPPDInfo(popUp)->curIndex, 1);
  EXPECT_TRUE(CFEqual(stored("OVPrintMode"), CFSTR("Secure")));
  EXPECT_TRUE(marked("OVPrintMode", "Secure"));
}

TEST_F(ControlData, SetJobTicketUsesATemporaryRecordForAnItemWithoutOne) {
  checkBox_->setState(NSOnState);
  // Built without a PPD, so no row has an option record. The session's own PPD still knows
  // OVJobAccount, and that is enough for the writer to turn state 1 into True.
  Table table(defs_, nullptr);

  PDECustomSetJobTicketWithArgument(PDEControlDataGetByID(table.get(), 500), &job_.record);

  EXPECT_TRUE(CFEqual(stored("OVJobAccount"), CFSTR("True")));
  EXPECT_TRUE(marked("OVJobAccount", "True"));
}

TEST_F(ControlData, SetJobTicketWritesNothingOutsideTheChoices) {
  Table table(defs_, ppd_.get());
  PDEControlData* popUp = PDEControlDataGetByID(table.get(), 400);
  // Index -1 clears the selection and gives a position outside the three choices.
  popUp_->selectItemAtIndex(-1);

  PDECustomSetJobTicketWithArgument(popUp, &job_.record);
  // This row has no record, and the session's PPD has no such option to build a temporary one
  // from.
  PDECustomSetJobTicketWithArgument(PDEControlDataGetByID(table.get(), 401), &job_.record);

  // A rejected position must leave the record alone too, so the current choice stays at 0.
  EXPECT_EQ(PDEControlDataPPDInfo(popUp)->curIndex, 0);
  EXPECT_EQ(stored("OVPrintMode"), nullptr);
  EXPECT_EQ(stored("OVMissing"), nullptr);
  EXPECT_FALSE(marked("OVPrintMode", "Secure"));
  EXPECT_FALSE(marked("OVPrintMode", "Hold"));
}

TEST_F(ControlData, SetJobTicketStillStoresWhenTheSessionHasNoPPD) {
  // A second job, since the fixture's own session holds the PPD. It has its own model dictionary,
  // which is why the check below does not use stored().
  DialogJob job(nullptr);
  PDECoreOnInitialize(&job.record);
  // The choices come from this table's records, so the position can still be turned into a keyword
  // without a PPD in the session.
  Table table(defs_, ppd_.get());
  PDEControlData* popUp = PDEControlDataGetByID(table.get(), 400);
  PDEControlDataSetIntValue(popUp, 2, true);

  PDECustomSetJobTicketWithArgument(popUp, &job.record);

  EXPECT_TRUE(
      CFEqual(CFDictionaryGetValue(PDECoreGetModelDictionary(&job.record), CFSTR("OVPrintMode")), CFSTR("Hold")));
  // Marks go to the PPD of the session, not to the one the table was built from.
  EXPECT_FALSE(marked("OVPrintMode", "Hold")) << "the PPD it was not given stays as it was";
}

// ------------------------------------------------------------ control table

TEST(ControlTable, SearchFindsTheFirstRowOfAControl) {
  CFRef<NSButton*> box = Make<NSButton>();
  CFRef<NSPopUpButton*> popUp = Make<NSPopUpButton>();
  CFRef<NSButton*> elsewhere = Make<NSButton>();
  // Three rows are filled in; the fourth keeps its default values and ends the table, as the last
  // check shows by starting there.
  ControlTableEntry table[4];
  table[0].control = box.get();
  table[0].kind = kCheckBox;
  table[1].control = popUp.get();
  table[1].kind = kPopUp;
  table[2].control = box.get();
  table[2].kind = kStaticText;

  // The box is also in row 2 as a static text; the search goes by the control alone and stops at
  // row 0.
  EXPECT_EQ(searchTableIndex(table, box.get()), 0);
  EXPECT_EQ(searchTableIndex(table, popUp.get()), 1);
  EXPECT_EQ(searchTableIndex(table, elsewhere.get()), -1);
  EXPECT_EQ(searchTableIndex(table, nullptr), -1);
  EXPECT_EQ(searchTableIndex(nullptr, box.get()), -1);
  EXPECT_EQ(searchTableIndex(&table[3], box.get()), -1) << "an empty table";
}

TEST(ControlTable, SupportedKeysLeaveOutStaticTextsAndRowsWithoutKey) {
  // Each row tests one rule: rows 0 and 3 count, row 1 is a static text and row 2 has no key. Row
  // 4 ends the table, so the complete row after it must not be read.
  ControlTableEntry table[6];
  const int16_t kinds[] = {kCheckBox, kStaticText, kPopUp, kEditText, kEndOfTable, kCheckBox};
  const CFStringRef keys[] = {CFSTR("OVJobAccount"), CFSTR("Label"), nullptr,
                              CFSTR("userName"),     nullptr,        CFSTR("After")};
  for (int i = 0; i < 6; ++i) {
    table[i].kind = kinds[i];
    table[i].key = keys[i];
  }

  // The caller owns the array that comes back, so it is adopted here and released at the end of
  // the test.
  const auto supported = CFRef<CFArrayRef>::adopt(CustomSupportedPPDOptionKeys(table));
  ASSERT_EQ(CFArrayGetCount(supported.get()), 2);
  EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(supported.get(), 0), CFSTR("OVJobAccount")));
  EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(supported.get(), 1), CFSTR("userName")));
  // A null table gives no array at all, not an empty one.
  EXPECT_EQ(CustomSupportedPPDOptionKeys(nullptr), nullptr);
}

}  // namespace
