// Views, check boxes, pop-up buttons, matrices and colours, and the user
// input that reaches them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AppKitTestSupport.h"
#include "platform/AppKit.h"

namespace {

using platformtest::ActionRecorder;
using platformtest::make;
using platformtest::Str;

// ------------------------------------------------------------ check boxes

struct ClickCase {
  const char* name;
  int initialState;
  bool allowsMixedState;
  int stateAfterClick;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class CheckBoxClick : public testing::TestWithParam<ClickCase> {};

// A click passes through the control to its target: the state changes, and the recorder receives
// exactly one action with the box as its sender.
TEST_P(CheckBoxClick, ChangesTheStateThenSendsTheAction) {
  const ClickCase& c = GetParam();
  CFRef<NSButton*> box = make<NSButton>();
  CFRef<ActionRecorder*> target = make<ActionRecorder>();
  box->setTarget(target.get());
  box->setAction("JobAccountAction:");
  // Whether mixed is allowed governs only the next state after a click. The MixedTurnsOn row puts
  // the box in the mixed state with this set to false.
  box->setAllowsMixedState(c.allowsMixedState);
  box->setState(c.initialState);

  ASSERT_TRUE(UserInput::click(box.get()));

  EXPECT_EQ(box->state(), c.stateAfterClick);
  EXPECT_EQ(box->intValue(), c.stateAfterClick);
  ASSERT_EQ(target->actions.size(), 1u);
  EXPECT_EQ(target->actions[0].selector, "JobAccountAction:");
  EXPECT_EQ(target->actions[0].sender, box.get());
}

// Without mixed, a click goes from off to on and from on to off. With it the cycle has three
// steps: on, off, mixed, then on again. A mixed box turns on in either mode.
INSTANTIATE_TEST_SUITE_P(States, CheckBoxClick,
                         testing::Values(ClickCase{"OffTurnsOn", NSOffState, false, NSOnState},
                                         ClickCase{"OnTurnsOff", NSOnState, false, NSOffState},
                                         ClickCase{"MixedTurnsOn", NSMixedState, false, NSOnState},
                                         ClickCase{"OnTurnsOffWithMixedAllowed", NSOnState, true, NSOffState},
                                         ClickCase{"OffTurnsMixedWhenAllowed", NSOffState, true, NSMixedState},
                                         ClickCase{"MixedTurnsOnWhenAllowed", NSMixedState, true, NSOnState}),
                         [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST(CheckBox, StateIsOneOfThreeAndIsTheIntegerValue) {
  CFRef<NSButton*> box = make<NSButton>();
  EXPECT_EQ(box->state(), NSOffState);
  // Only the sign of the number counts: 5 becomes 1 (on), -7 becomes -1 (mixed) and 0 stays off.
  // setIntValue follows the same rule as setState.
  const struct {
    int set;
    int state;
  } cases[] = {{1, 1}, {0, 0}, {-1, -1}, {5, 1}, {-7, -1}};
  for (const auto& c : cases) {
    box->setState(c.set);
    EXPECT_EQ(box->state(), c.state) << c.set;
    EXPECT_EQ(box->intValue(), c.state) << c.set;
    box->setIntValue(c.set);
    EXPECT_EQ(box->state(), c.state) << c.set;
  }
}

TEST(CheckBox, TitleIsShownAsSet) {
  CFRef<NSButton*> box = make<NSButton>();
  EXPECT_TRUE(CFEqual(box->title(), CFSTR("")));
  box->setTitle(Str("Job Accounting").get());
  EXPECT_TRUE(CFEqual(box->title(), CFSTR("Job Accounting")));
  // A null title reads back as the empty string, the same as a title that was never set, so
  // callers get a string to compare in both cases.
  box->setTitle(nullptr);
  EXPECT_TRUE(CFEqual(box->title(), CFSTR("")));
}

// A check box inside a view, for the cases in which the user cannot reach
// it.
class UnreachableControl : public testing::Test {
 protected:
  // The box is wired up completely, target and action included, so that a click without effect can
  // only come from the one property each test changes.
  void SetUp() override {
    view_ = make<NSView>();
    box_ = make<NSButton>();
    target_ = make<ActionRecorder>();
    view_->addSubview(box_.get());
    box_->setTarget(target_.get());
    box_->setAction("act:");
  }

  // An ignored click must leave no trace: click reports false, the box keeps the off state it was
  // created with, and the target hears nothing.
  void expectIgnored() {
    EXPECT_FALSE(UserInput::click(box_.get()));
    EXPECT_EQ(box_->state(), NSOffState);
    EXPECT_TRUE(target_->actions.empty());
  }

  CFRef<NSView*> view_;
  CFRef<NSButton*> box_;
  CFRef<ActionRecorder*> target_;
};

TEST_F(UnreachableControl, DisabledIgnoresTheClick) {
  box_->setEnabled(false);
  expectIgnored();
}

TEST_F(UnreachableControl, HiddenIgnoresTheClick) {
  box_->setHidden(true);
  expectIgnored();
}

TEST_F(UnreachableControl, InsideAHiddenViewIgnoresTheClick) {
  // Hiding the parent leaves the box's own hidden flag false, so whether the user can reach a
  // control has to be decided by looking up through its superviews.
  view_->setHidden(true);
  EXPECT_FALSE(box_->isHidden());
  EXPECT_TRUE(box_->isHiddenOrHasHiddenAncestor());
  expectIgnored();
}

// The result of click says that the control took the input, not that an action arrived: with no
// target the box still turns on and click returns true, while sendAction itself reports false.
TEST(Control, ActionWithoutTargetGoesNowhere) {
  CFRef<NSButton*> box = make<NSButton>();
  box->setAction("act:");
  EXPECT_TRUE(UserInput::click(box.get()));
  EXPECT_EQ(box->state(), NSOnState);
  EXPECT_FALSE(box->sendAction(box->action(), nullptr));
  EXPECT_FALSE(UserInput::click(nullptr));
}

// ------------------------------------------------------------ pop-up buttons

// A pop-up of three PPD choices as the dialog builds it: titles shown,
// keywords as represented objects.
class PopUp : public testing::Test {
 protected:
  // The fixture selects nothing itself, and the tests rely on the order of the choices: Normal is
  // 0, Hold is 1 and Secure is 2.
  void SetUp() override {
    popUp_ = make<NSPopUpButton>();
    target_ = make<ActionRecorder>();
    popUp_->setTarget(target_.get());
    popUp_->setAction("SecurityAction:");
    const char* const choices[][2] = {{"Normal", "Normal Print"}, {"Hold", "Hold Print"}, {"Secure", "Secure Print"}};
    for (const auto& choice : choices) {
      popUp_->addItemWithTitle(Str(choice[1]).get());
      // The item just added is the last one, at numberOfItems() - 1. The temporary keyword
      // reference ends with this statement, so from then on the item has to keep its object alive.
      popUp_->itemAtIndex(popUp_->numberOfItems() - 1)->setRepresentedObject(Str(choice[0]).get());
    }
  }

  CFRef<NSPopUpButton*> popUp_;
  CFRef<ActionRecorder*> target_;
};

// The first item added to an empty pop-up becomes the selection without a call to select it. An
// index outside 0 to 2 gives a null item.
TEST_F(PopUp, KeepsItemsInInsertionOrderAndSelectsTheFirst) {
  ASSERT_EQ(popUp_->numberOfItems(), 3);
  EXPECT_TRUE(CFEqual(popUp_->itemAtIndex(0)->title(), CFSTR("Normal Print")));
  EXPECT_TRUE(CFEqual(popUp_->itemAtIndex(2)->title(), CFSTR("Secure Print")));
  EXPECT_EQ(popUp_->itemAtIndex(3), nullptr);
  EXPECT_EQ(popUp_->itemAtIndex(-1), nullptr);
  EXPECT_EQ(popUp_->menu()->numberOfItems(), 3);
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 0);
  EXPECT_TRUE(CFEqual(popUp_->titleOfSelectedItem(), CFSTR("Normal Print")));
}

TEST_F(PopUp, FindsItemsByEqualRepresentedObjects) {
  // Another string object of the same text finds the item.
  EXPECT_EQ(popUp_->indexOfItemWithRepresentedObject(Str("Secure").get()), 2);
  EXPECT_EQ(popUp_->indexOfItemWithRepresentedObject(CFSTR("Hold")), 1);
  // Equality is exact, so a difference in case alone finds nothing.
  EXPECT_EQ(popUp_->indexOfItemWithRepresentedObject(CFSTR("secure")), -1);
  EXPECT_EQ(popUp_->indexOfItemWithRepresentedObject(nullptr), -1);
  // This item has no represented object, yet a search for null still gives -1: null means that
  // nothing was found, not that an item without a keyword is wanted.
  popUp_->addItemWithTitle(CFSTR("No keyword"));
  EXPECT_EQ(popUp_->indexOfItemWithRepresentedObject(nullptr), -1);
}

TEST_F(PopUp, SelectionByIndex) {
  popUp_->selectItemAtIndex(2);
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 2);
  EXPECT_EQ(popUp_->intValue(), 2);
  // An index past the end is ignored and the selection stays at 2, whereas -1 is a request of its
  // own that clears the selection.
  popUp_->selectItemAtIndex(3);
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 2);
  popUp_->selectItemAtIndex(-1);
  EXPECT_EQ(popUp_->indexOfSelectedItem(), -1);
  // With nothing selected the title is null but stringValue is an empty string, so code reading
  // the title has to allow for null.
  EXPECT_EQ(popUp_->titleOfSelectedItem(), nullptr);
  EXPECT_TRUE(CFEqual(popUp_->stringValue(), CFSTR("")));
  // The integer value of a pop-up is its selected index, so setting it to 1 selects "Hold Print".
  popUp_->setIntValue(1);
  EXPECT_TRUE(CFEqual(popUp_->stringValue(), CFSTR("Hold Print")));
  // Programmatic selection does not care for the item's enabled state.
  popUp_->itemAtIndex(0)->setEnabled(false);
  popUp_->selectItemAtIndex(0);
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 0);
}

TEST_F(PopUp, RemovingAllItemsLeavesNoSelection) {
  NSMenuItem* first = popUp_->itemAtIndex(0);
  // The extra reference keeps the item alive after the menu lets go of it, so the test can check
  // that its link back to the menu was cleared.
  CFRef<NSMenuItem*> kept = CFRef<NSMenuItem*>::retain(first);
  popUp_->removeAllItems();
  EXPECT_EQ(popUp_->numberOfItems(), 0);
  EXPECT_EQ(popUp_->indexOfSelectedItem(), -1);
  EXPECT_EQ(kept->menu(), nullptr);
  // Once emptied, the pop-up acts like a new one: the next item added is selected at once.
  popUp_->addItemWithTitle(CFSTR("Again"));
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 0);
}

TEST_F(PopUp, ChoosingSelectsAndSendsTheAction) {
  // The choice selects first and then notifies the target, with the pop-up, not the menu item, as
  // the sender.
  ASSERT_TRUE(UserInput::chooseItem(popUp_.get(), 2));
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 2);
  ASSERT_EQ(target_->actions.size(), 1u);
  EXPECT_EQ(target_->actions[0].selector, "SecurityAction:");
  EXPECT_EQ(target_->actions[0].sender, popUp_.get());
  // Choosing the selected item again is a choice too.
  ASSERT_TRUE(UserInput::chooseItem(popUp_.get(), 2));
  EXPECT_EQ(target_->actions.size(), 2u);
}

TEST_F(PopUp, DisabledItemsIgnoreTheUserWhenNotAutoenabled) {
  // Automatic enabling has to be off for a disabled item to stay disabled; otherwise opening the
  // menu would enable it again before the choice is judged.
  popUp_->setAutoenablesItems(false);
  popUp_->itemAtIndex(1)->setEnabled(false);
  EXPECT_FALSE(UserInput::chooseItem(popUp_.get(), 1));
  EXPECT_FALSE(popUp_->itemAtIndex(1)->isEnabled());
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 0);
  EXPECT_TRUE(target_->actions.empty());
  EXPECT_TRUE(UserInput::chooseItem(popUp_.get(), 2));
}

TEST_F(PopUp, AutoenablingBringsDisabledItemsBackWhenTheMenuOpens) {
  ASSERT_TRUE(popUp_->autoenablesItems());
  popUp_->itemAtIndex(1)->setEnabled(false);
  // The item stays disabled until the menu opens. The choice below opens it, which enables item 1
  // again and lets the choice through.
  EXPECT_FALSE(popUp_->itemAtIndex(1)->isEnabled());
  EXPECT_TRUE(UserInput::chooseItem(popUp_.get(), 1));
  EXPECT_TRUE(popUp_->itemAtIndex(1)->isEnabled());
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 1);
}

TEST_F(PopUp, UnreachablePopUpOrItemIgnoresTheChoice) {
  // Bad indexes are refused here even for -1, which selectItemAtIndex accepts as a way to clear
  // the selection; a user cannot choose nothing.
  EXPECT_FALSE(UserInput::chooseItem(popUp_.get(), 3));
  EXPECT_FALSE(UserInput::chooseItem(popUp_.get(), -1));
  popUp_->setEnabled(false);
  EXPECT_FALSE(UserInput::chooseItem(popUp_.get(), 1));
  // The pop-up is enabled again before it is hidden, so the next refusal is due to hiding alone.
  popUp_->setEnabled(true);
  popUp_->setHidden(true);
  EXPECT_FALSE(UserInput::chooseItem(popUp_.get(), 1));
  EXPECT_EQ(popUp_->indexOfSelectedItem(), 0);
  EXPECT_TRUE(target_->actions.empty());
  EXPECT_FALSE(UserInput::chooseItem(nullptr, 0));
}

TEST_F(PopUp, ItemKeepsItsRepresentedObject) {
  NSMenuItem* item = popUp_->itemAtIndex(2);
  // A mutable string makes a copy visible: the check below compares pointers, so the item has to
  // hand back this very object and not one with equal text.
  CFRef<CFMutableStringRef> keyword = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(CFSTR("Store")));
  item->setRepresentedObject(keyword.get());
  EXPECT_EQ(item->representedObject(), keyword.get());
  EXPECT_EQ(item->menu(), popUp_->menu());
  item->setRepresentedObject(nullptr);
  EXPECT_EQ(item->representedObject(), nullptr);
}

// Adding an item that already has a menu does nothing: it stays in first at index 0 and is not
// moved, unlike a subview given to another parent. Adding null is ignored as well.
TEST(Menu, AnItemBelongsToOneMenu) {
  CFRef<NSMenu*> first = make<NSMenu>();
  CFRef<NSMenu*> second = make<NSMenu>();
  NSMenuItem* item = first->addItemWithTitle(CFSTR("One"));
  second->addItem(item);
  second->addItem(nullptr);
  EXPECT_EQ(second->numberOfItems(), 0);
  EXPECT_EQ(first->indexOfItem(item), 0);
  EXPECT_EQ(second->indexOfItem(item), -1);
}

// ------------------------------------------------------------ matrices

class RadioMatrix : public testing::Test {
 protected:
  void SetUp() override {
    matrix_ = make<NSMatrix>();
    target_ = make<ActionRecorder>();
    matrix_->setTarget(target_.get());
    matrix_->setAction("pick:");
    // One row of three columns: the valid places are row 0 with columns 0 to 2.
    matrix_->renewRows(1, 3);
  }

  CFRef<NSMatrix*> matrix_;
  CFRef<ActionRecorder*> target_;
};

TEST_F(RadioMatrix, CellsExistOnlyInside) {
  EXPECT_EQ(matrix_->numberOfRows(), 1);
  EXPECT_EQ(matrix_->numberOfColumns(), 3);
  const struct {
    CFIndex row;
    CFIndex column;
    bool inside;
  } places[] = {{0, 0, true}, {0, 2, true}, {0, 3, false}, {1, 0, false}, {-1, 0, false}, {0, -1, false}};
  for (const auto& place : places) {
    EXPECT_EQ(matrix_->cellAtRow(place.row, place.column) != nullptr, place.inside) << place.row << "," << place.column;
  }
  // A matrix has no cells until renewRows is called, so its first place is already outside.
  CFRef<NSMatrix*> empty = make<NSMatrix>();
  EXPECT_EQ(empty->numberOfRows(), 0);
  EXPECT_EQ(empty->cellAtRow(0, 0), nullptr);
  EXPECT_EQ(empty->selectedRow(), -1);
}

TEST_F(RadioMatrix, SelectingTurnsOneCellOn) {
  // Unlike a pop-up, a matrix with cells starts with no selection.
  EXPECT_EQ(matrix_->selectedRow(), -1);
  EXPECT_EQ(matrix_->selectedColumn(), -1);
  matrix_->selectCellAtRow(0, 2);
  EXPECT_EQ(matrix_->selectedRow(), 0);
  EXPECT_EQ(matrix_->selectedColumn(), 2);
  // Selecting column 1 also turns off column 2, which was on, so the states read 0, 1, 0.
  matrix_->selectCellAtRow(0, 1);
  for (CFIndex column = 0; column < 3; ++column) {
    EXPECT_EQ(matrix_->cellAtRow(0, column)->state(), column == 1 ? 1 : 0) << column;
  }
  // Row 2 does not exist, so the selection stays where it was. The pair (-1, -1) clears it
  // instead, and the cell that was on goes off.
  matrix_->selectCellAtRow(2, 2);
  EXPECT_EQ(matrix_->selectedColumn(), 1);
  matrix_->selectCellAtRow(-1, -1);
  EXPECT_EQ(matrix_->selectedRow(), -1);
  EXPECT_EQ(matrix_->selectedCell(), nullptr);
  EXPECT_EQ(matrix_->cellAtRow(0, 1)->state(), 0);
}

TEST_F(RadioMatrix, RenewingKeepsCellsAndDropsASelectionOutside) {
  // The plain pointer serves to show that the cell at (0, 0) is the same object after the resize,
  // so settings made on it are not lost.
  NSCell* kept = matrix_->cellAtRow(0, 0);
  matrix_->selectCellAtRow(0, 2);
  // The grid becomes two by two with columns 0 and 1, which leaves the selected place (0, 2)
  // outside; the selection is dropped, not moved to a neighbour.
  matrix_->renewRows(2, 2);
  EXPECT_EQ(matrix_->cellAtRow(0, 0), kept);
  EXPECT_NE(matrix_->cellAtRow(1, 1), nullptr);
  EXPECT_EQ(matrix_->selectedRow(), -1);
  // A negative row count is taken as zero, and with no rows the four columns hold no cells.
  matrix_->renewRows(-1, 4);
  EXPECT_EQ(matrix_->numberOfRows(), 0);
  EXPECT_EQ(matrix_->cellAtRow(0, 0), nullptr);
}

TEST_F(RadioMatrix, UserSelectsEnabledCellsOnly) {
  // The user is held to the enabled state of the cell and, further down, to that of the whole
  // matrix: once the matrix is disabled, even the enabled cell at (0, 0) is refused.
  matrix_->cellAtRow(0, 1)->setEnabled(false);
  EXPECT_FALSE(UserInput::selectCell(matrix_.get(), 0, 1));
  EXPECT_FALSE(UserInput::selectCell(matrix_.get(), 0, 3));
  EXPECT_TRUE(target_->actions.empty());
  ASSERT_TRUE(UserInput::selectCell(matrix_.get(), 0, 2));
  EXPECT_EQ(matrix_->selectedColumn(), 2);
  ASSERT_EQ(target_->actions.size(), 1u);
  EXPECT_EQ(target_->actions[0].sender, matrix_.get());
  matrix_->setEnabled(false);
  EXPECT_FALSE(UserInput::selectCell(matrix_.get(), 0, 0));
  EXPECT_EQ(matrix_->selectedColumn(), 2);
}

// ------------------------------------------------------------ views

TEST(View, SubviewsKeepOrderAndMoveBetweenParents) {
  CFRef<NSView*> first = make<NSView>();
  CFRef<NSView*> second = make<NSView>();
  // A view made with new starts with one reference owned by the caller. The releases below give it
  // up, so the parents alone keep these two views alive.
  NSView* a = new NSView();
  NSView* b = new NSView();
  first->addSubview(a);
  first->addSubview(b);
  a->release();
  b->release();
  ASSERT_EQ(first->subviews().size(), 2u);
  EXPECT_EQ(first->subviews()[0], a);
  EXPECT_EQ(a->superview(), first.get());

  // Only first holds a at this point, so the move must not let the view go between leaving one
  // parent and joining the other.
  second->addSubview(a);
  EXPECT_EQ(first->subviews(), std::vector<NSView*>{b});
  EXPECT_EQ(a->superview(), second.get());

  // No cycles: a view cannot hold itself or a superview of its own.
  a->addSubview(second.get());
  a->addSubview(a);
  EXPECT_TRUE(a->subviews().empty());
  EXPECT_EQ(second->superview(), nullptr);
}

TEST(View, ReleasingTheParentDetachesKeptChildren) {
  CFRef<NSView*> parent = make<NSView>();
  CFRef<NSView*> child = make<NSView>();
  parent->addSubview(child.get());
  // Assigning null drops the last reference to the parent. The child must then lose its pointer to
  // it, and the count of 1 shows that the parent's reference to the child is gone too.
  parent = nullptr;
  EXPECT_EQ(child->superview(), nullptr);
  EXPECT_EQ(CFGetRetainCount(child.get()), 1);
}

// ------------------------------------------------------------ classes

struct SelectorCase {
  const char* name;
  // A row holds a factory, not an object, so each test creates its own instance when it runs.
  std::function<CFRef<NSObject*>()> make;
  const char* selector;
  bool answers;
};

void PrintTo(const SelectorCase& c, std::ostream* os) { *os << c.name; }

class RespondsToSelector : public testing::TestWithParam<SelectorCase> {};

TEST_P(RespondsToSelector, AnswersPerClass) {
  CFRef<NSObject*> object = GetParam().make();
  EXPECT_EQ(object->respondsToSelector(GetParam().selector), GetParam().answers);
}

// The returned type hides T, so respondsToSelector has to answer for the class of the object
// itself and not for NSObject.
template <class T>
CFRef<NSObject*> makeObject() {
  return CFRef<NSObject*>::adopt(new T());
}

// Selectors are inherited: the pop-up answers setTitle: through NSButton and the secure field
// answers setStringValue: through NSTextField. The rows that expect false show that a class does
// not answer for its siblings, such as a label asked for setState:.
INSTANTIATE_TEST_SUITE_P(
    Classes, RespondsToSelector,
    testing::Values(SelectorCase{"CheckBoxState", makeObject<NSButton>, "setState:", true},
                    SelectorCase{"CheckBoxEnabled", makeObject<NSButton>, "setEnabled:", true},
                    SelectorCase{"CheckBoxHidden", makeObject<NSButton>, "setHidden:", true},
                    SelectorCase{"CheckBoxNoTextColor", makeObject<NSButton>, "setTextColor:", false},
                    SelectorCase{"PopUpItems", makeObject<NSPopUpButton>, "indexOfItemWithRepresentedObject:", true},
                    SelectorCase{"PopUpIsAButton", makeObject<NSPopUpButton>, "setTitle:", true},
                    SelectorCase{"LabelTextColor", makeObject<NSTextField>, "setTextColor:", true},
                    SelectorCase{"LabelAbortEditing", makeObject<NSTextField>, "abortEditing", true},
                    SelectorCase{"LabelNoState", makeObject<NSTextField>, "setState:", false},
                    SelectorCase{"SecureFieldInherits", makeObject<NSSecureTextField>, "setStringValue:", true},
                    SelectorCase{"MatrixCells", makeObject<NSMatrix>, "cellAtRow:column:", true},
                    SelectorCase{"MatrixNoItems", makeObject<NSMatrix>, "numberOfItems", false},
                    SelectorCase{"ViewNoEnabled", makeObject<NSView>, "setEnabled:", false},
                    SelectorCase{"MenuItemEnabled", makeObject<NSMenuItem>, "setEnabled:", true}),
    [](const testing::TestParamInfo<SelectorCase>& info) { return info.param.name; });

TEST(Classes, SecureFieldIsToldFromAPlainOne) {
  const NSClass* secure = NSClassFromString("NSSecureTextField");
  // Class objects are compared by address, so looking a class up by name has to give the same
  // object as classObject().
  ASSERT_EQ(secure, NSSecureTextField::classObject());
  CFRef<NSTextField*> plain = make<NSTextField>();
  CFRef<NSSecureTextField*> masked = make<NSSecureTextField>();
  // The test of kind works upwards only: a secure field is also a text field, but a plain one is
  // not secure. getClass tells the two apart exactly.
  EXPECT_FALSE(plain->isKindOfClass(secure));
  EXPECT_TRUE(masked->isKindOfClass(secure));
  EXPECT_TRUE(masked->isKindOfClass(NSTextField::classObject()));
  EXPECT_EQ(masked->getClass(), secure);
  EXPECT_EQ(plain->getClass(), NSTextField::classObject());
}

TEST(Classes, EveryControlClassIsRegisteredAndMakesItsKind) {
  const struct {
    const char* name;
    const char* superclass;
  } classes[] = {{"NSView", "NSObject"},       {"NSControl", "NSView"},
                 {"NSButton", "NSControl"},    {"NSPopUpButton", "NSButton"},
                 {"NSMenu", "NSObject"},       {"NSMenuItem", "NSObject"},
                 {"NSTextField", "NSControl"}, {"NSSecureTextField", "NSTextField"},
                 {"NSText", "NSView"},         {"NSTextView", "NSText"},
                 {"NSMatrix", "NSControl"},    {"NSCell", "NSObject"},
                 {"NSButtonCell", "NSCell"},   {"NSColor", "NSObject"},
                 {"NSAlert", "NSObject"}};
  // Each class is looked up by name, its direct superclass checked, and an instance made from it.
  // Comparing getClass then catches a class whose instances would report the class they inherit
  // from.
  for (const auto& entry : classes) {
    const NSClass* cls = NSClassFromString(entry.name);
    ASSERT_NE(cls, nullptr) << entry.name;
    ASSERT_NE(cls->superclass, nullptr) << entry.name;
    EXPECT_EQ(cls->superclass->name, entry.superclass) << entry.name;
    CFRef<NSObject*> object = CFRef<NSObject*>::adopt(NSCreateInstance(cls));
    ASSERT_TRUE(object) << entry.name;
    EXPECT_EQ(object->getClass(), cls) << entry.name;
  }
}

// ------------------------------------------------------------ colours

TEST(Color, NamedColoursCompareByValue) {
  CFRef<NSColor*> white = CFRef<NSColor*>::adopt(new NSColor(1, 1, 1, 1));
  EXPECT_TRUE(CFEqual(NSColor::whiteColor(), white.get()));
  // Equal objects must have equal hashes, or a hashed collection could miss a colour that compares
  // as equal.
  EXPECT_EQ(CFHash(NSColor::whiteColor()), CFHash(white.get()));
  EXPECT_TRUE(*NSColor::whiteColor() == *white.get());
  EXPECT_FALSE(CFEqual(NSColor::whiteColor(), NSColor::blackColor()));
  EXPECT_FALSE(CFEqual(NSColor::grayColor(), NSColor::blackColor()));
  // Comparing a colour with an object of another type gives false, even when the text names the
  // same colour.
  EXPECT_FALSE(CFEqual(NSColor::grayColor(), CFSTR("gray")));
  EXPECT_EQ(NSColor::grayColor(), NSColor::grayColor());
}

TEST(Color, LabelsShowTheColourSet) {
  CFRef<NSTextField*> label = make<NSTextField>();
  EXPECT_TRUE(CFEqual(label->textColor(), NSColor::blackColor()));
  label->setTextColor(NSColor::grayColor());
  EXPECT_TRUE(CFEqual(label->textColor(), NSColor::grayColor()));
  // Null restores the initial black, so a label has a text colour again after its own is taken
  // away.
  label->setTextColor(nullptr);
  EXPECT_TRUE(CFEqual(label->textColor(), NSColor::blackColor()));
}

}  // namespace
