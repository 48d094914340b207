// The entry fields driven the way a person types: through the field editor,
// at the caret, with pastes and deletes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "EditInfoTestTable.h"
#include "platform/AppKit.h"
#include "pdecore/Constants.h"
#include "pdecore/OVTextField.h"

namespace {

// Ends the names of both registered classes, which share one name space in the process. The
// registration test spells the full names out, so it has to change along with this.
constexpr std::string_view kSuffix = "_TextFieldTest";

// Registers on the first call, whichever test makes it, and keeps the result. A second
// registration under the same suffix yields null classes, so tests take the classes from here and
// do not register their own.
const OVTextFieldClasses& Classes() {
  static const OVTextFieldClasses classes = OVTextFieldRegisterClasses(kSuffix);
  return classes;
}

// The CFRef takes over the reference that creation returns. The result is null when the instance
// is not a T, which is why SetUp asserts its four fields before using them.
template <class T>
CFRef<T*> Make(const NSClass* cls) {
  return CFRef<T*>::adopt(dynamic_cast<T*>(NSCreateInstance(cls)));
}

// The string lives as long as the returned CFRef; used as a temporary in a call, it lasts until
// the end of that full expression.
CFRef<CFStringRef> Str(std::string_view utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(utf8)); }

std::string Text(CFStringRef text) { return CFStringToStdString(text); }

// A panel's entries: a control table of the three rows of the two plug-ins
// and one unrestricted entry, bound by OVTextFieldSetup.
class EntryPanel : public testing::Test {
 protected:
  void SetUp() override {
    userName_ = Make<OVTextField>(Classes().textField);
    sectionName_ = Make<OVTextField>(Classes().textField);
    secureKey_ = Make<OVSecureTextField>(Classes().secureTextField);
    wideText_ = Make<OVTextField>(Classes().textField);
    ASSERT_TRUE(userName_ && sectionName_ && secureKey_ && wideText_);
    table_[0] = Row(userName_.get(), kOVSettingsKeyUserName);
    table_[1] = Row(sectionName_.get(), kOVSettingsKeySectionName);
    table_[2] = Row(secureKey_.get(), kOVSettingsKeySecureKey);
    table_[3] = Row(wideText_.get(), kTestKeyWideText);
    // Runs after all rows are filled in, because it reads control, kind and key from them and
    // stores the row's address in the field.
    OVTextFieldSetup(table_);
  }
  // The field editor is shared, not owned by a field. An edit left open would stay attached to a
  // field that is about to be released and would run on into the next test.
  void TearDown() override { NSFieldEditor()->abortEditing(); }

  // Gives the row the one kind that OVTextFieldSetup binds, so a key is all that distinguishes the
  // rows.
  static ControlTableEntry Row(NSControl* control, const char* key) {
    ControlTableEntry row;
    row.control = control;
    row.kind = kEditText;
    row.ppdKey = key;
    return row;
  }

  // Compares the key pointers, not their characters, so it finds a row only by the same constant
  // that was passed to Row. A key that is not in the table gives null.
  ControlTableEntry* RowOf(const char* key) {
    for (ControlTableEntry& row : table_) {
      if (row.ppdKey == key) return &row;
    }
    return nullptr;
  }

  // Puts text into the field as the panel does, then starts editing it with
  // the caret at the end.
  NSTextField* Fill(const char* key, std::string_view text) {
    // The key must be one of the four from SetUp, as the row is used without a null check.
    ControlTableEntry* row = RowOf(key);
    auto* field = static_cast<NSTextField*>(row->control);
    CFRef<CFStringRef> value = Str(text);
    field->setStringValue(value.get());
    // Field, last accepted text and row value must start out equal: a refused change goes back to
    // the last accepted text, so typing 5 after "1234" has to find "1234" here. The cast goes
    // sideways, from the AppKit field to the interface that both entry classes share, which needs
    // dynamic_cast.
    dynamic_cast<OVTextEntry*>(field)->setOldValue(value.get());
    row->value = value;
    EXPECT_TRUE(UserInput::beginEditing(field));
    return field;
  }

  // With nothing selected, the start of the selection is the caret.
  static CFIndex Caret() { return NSFieldEditor()->selectedRange().location; }

  CFRef<OVTextField*> userName_;
  CFRef<OVTextField*> sectionName_;
  CFRef<OVSecureTextField*> secureKey_;
  CFRef<OVTextField*> wideText_;
  // One entry more than the four rows. The table is passed without a count, so the last entry,
  // left as constructed, marks its end.
  ControlTableEntry table_[5];
};

// ------------------------------------------------------------ typing, pasting, deleting

struct Step {
  // Typing is offered one letter at a time, a paste as a single change. Typing three ideographs at
  // 28 columns therefore keeps the two that fit in 32, while a paste that is too long is refused
  // as a whole.
  enum Kind { kType, kPaste, kBackspace, kMoveCaret } kind;
  // Not a C string, because two cases paste text with a NUL inside and give its length explicitly.
  std::string text;
  // Read for kMoveCaret alone; the other steps act wherever the caret stands.
  CFIndex position = 0;
};

Step Type(std::string text) { return {Step::kType, std::move(text)}; }
Step Paste(std::string text) { return {Step::kPaste, std::move(text)}; }
Step Backspace() { return {Step::kBackspace, {}}; }
Step MoveCaret(CFIndex position) { return {Step::kMoveCaret, {}, position}; }

struct EntryCase {
  const char* name;
  const char* key;
  // Put in by Fill without passing the filter or the limit, so it must already be a text that the
  // field would accept.
  std::string initial;
  std::vector<Step> steps;
  // Expected in three places: shown in the field, kept as its last accepted text, and stored as
  // the row's value.
  std::string shown;
  // Dropped letters pull the caret back. Pasting x"y+ at 2 into "abcd" puts the caret at 6 in 8
  // letters; two are dropped, so it ends at 4.
  CFIndex caret;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

// EntryPanel is already a testing::Test, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EntryTyping : public EntryPanel, public testing::WithParamInterface<EntryCase> {};

TEST_P(EntryTyping, ShowsAndKeepsTheAcceptedText) {
  const EntryCase& c = GetParam();
  NSTextField* field = Fill(c.key, c.initial);
  for (const Step& step : c.steps) {
    switch (step.kind) {
      case Step::kType:
        UserInput::type(step.text);
        break;
      case Step::kPaste:
        UserInput::paste(step.text);
        break;
      case Step::kBackspace:
        UserInput::deleteBackward();
        break;
      case Step::kMoveCaret:
        UserInput::moveCaret(step.position);
        break;
    }
  }
  EXPECT_EQ(Text(field->stringValue()), c.shown);
  EXPECT_EQ(Caret(), c.caret);
  // The accepted text is the field's last accepted text and its row's value.
  EXPECT_EQ(Text(dynamic_cast<OVTextEntry*>(field)->oldValue()), c.shown);
  // An emptied field must leave an empty string in its row, not null.
  ASSERT_TRUE(RowOf(c.key)->value);
  EXPECT_EQ(Text(RowOf(c.key)->value.get()), c.shown);
}

// Exactly the user name's limit, while k31 is one column short of the section name's 32. Both must
// stay above kEntryCases: globals in one file are initialised in order, and the table copies them.
const std::string k63(63, 'a');
const std::string k31(31, 'b');

// The limit is applied before the filter. U+FF21 is two columns wide, so a paste of x and U+FF21
// at 29 makes 32 and passes, then the filter drops the wide letter and leaves 30. The same paste
// at 31 makes 34 and is refused entirely, although x alone would have fitted. For the secure key,
// ten pasted units exceed 4 and are refused, while three units with a NUL pass and become "12".
const EntryCase kEntryCases[] = {
    {"UserNameRefusesA64thLetter", kOVSettingsKeyUserName, k63, {Type("z")}, k63, 63},
    {"UserNameTakesLettersUpTo63",
     kOVSettingsKeyUserName,
     std::string(62, 'a'),
     {MoveCaret(10), Type("yz")},
     std::string(10, 'a') + "y" + std::string(52, 'a'),
     11},
    {"UserNameDropsQuoteAndPlusCaretRestored",
     kOVSettingsKeyUserName,
     "abcd",
     {MoveCaret(2), Type("\""), Type("+")},
     "abcd",
     2},
    {"UserNamePasteLosesQuoteAndPlus", kOVSettingsKeyUserName, "abcd", {MoveCaret(2), Paste("x\"y+")}, "abxycd", 4},
    {"SectionNameRefusesFullWidthPastePastTheLimit", kOVSettingsKeySectionName, k31, {Paste("\uFF21")}, k31, 31},
    {"SectionNameRefusesTheWholeOverLongPaste",
     kOVSettingsKeySectionName,
     k31,
     {MoveCaret(5), Paste("x\uFF21")},
     k31,
     5},
    {"SectionNameTakesALatinLetterAt31", kOVSettingsKeySectionName, k31, {Paste("z")}, k31 + "z", 32},
    {"SectionNameFiltersAPasteWithinTheLimit",
     kOVSettingsKeySectionName,
     std::string(29, 'b'),
     {Paste("x\uFF21")},
     std::string(29, 'b') + "x",
     30},
    {"SecureKeyLettersDisappear", kOVSettingsKeySecureKey, "", {Type("1a2b3")}, "123", 3},
    {"SecureKeyRefusesAFifthDigit", kOVSettingsKeySecureKey, "1234", {Type("5")}, "1234", 4},
    {"SecureKeyNulDoesNotHideDigitsFromTheLimit",
     kOVSettingsKeySecureKey,
     "",
     {Paste(std::string("1\0"
                        "23456789",
                        10))},
     "",
     0},
    {"SecureKeyNulWithinTheLimitIsDropped",
     kOVSettingsKeySecureKey,
     "",
     {Paste(std::string("1\0"
                        "2",
                        3))},
     "12",
     2},
    {"WideTextComposesAPastedAccent", kTestKeyWideText, "", {Paste("e\u0301")}, "\u00E9", 1},
    {"WideTextComposesATypedAccentAtTheEnd", kTestKeyWideText, "cafe", {Type("\u0301")}, "caf\u00E9", 4},
    // The limit holds for the composed text: the decomposed paste would count
    // 3 (the combining accent 2), its composed form counts 1.
    {"WideTextMeasuresThePasteComposed",
     kTestKeyWideText,
     std::string(31, 'c'),
     {Paste("e\u0301")},
     std::string(31, 'c') + "\u00E9",
     32},
    {"WideTextTakesIdeographsByWidth",
     kTestKeyWideText,
     std::string(28, 'c'),
     {Type("\u4E00\u4E01\u4E02")},
     std::string(28, 'c') + "\u4E00\u4E01",
     30},
    {"EmptyingAField", kOVSettingsKeyUserName, "abc", {Backspace(), Backspace(), Backspace()}, "", 0},
    // U+0344 normalises to two combining marks, which the ASCII filter both
    // drops: the caret must not fall before the text.
    {"CaretStaysAtTheStartWhenNormalisingLengthens",
     kOVSettingsKeyUserName,
     "ab",
     {MoveCaret(0), Type("\u0344")},
     "ab",
     0},
};

INSTANTIATE_TEST_SUITE_P(Cases, EntryTyping, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ ending an edit

TEST_F(EntryPanel, EndingAnEditShowsTheLastAcceptedTextOnlyInAPlainField) {
  // Both entries go through the same steps, since the two classes differ in what they show when
  // editing ends.
  for (NSTextField* field : {static_cast<NSTextField*>(userName_.get()), static_cast<NSTextField*>(secureKey_.get())}) {
    const bool secure = field == secureKey_.get();
    Fill(secure ? kOVSettingsKeySecureKey : kOVSettingsKeyUserName, "12");
    ASSERT_TRUE(UserInput::type("3"));
    // Shown without an editing event: not an accepted text.
    field->setStringValue(CFSTR("99"));
    ASSERT_TRUE(UserInput::endEditing());
    // The plain field puts its last accepted text "123" back over the "99". The secure field
    // leaves what is shown.
    EXPECT_EQ(Text(field->stringValue()), secure ? "99" : "123");
    // The row keeps "123" in both cases: ending an edit does not store whatever the field happens
    // to show.
    EXPECT_EQ(Text(RowOf(secure ? kOVSettingsKeySecureKey : kOVSettingsKeyUserName)->value.get()), "123");
  }
}

// ------------------------------------------------------------ binding and class check

TEST_F(EntryPanel, SetupBindsEditTextRowsWithTheirLimits) {
  // A row holds no limit itself; setup finds 63, 32 and 4 through the row's key.
  EXPECT_EQ(userName_->table(), &table_[0]);
  EXPECT_EQ(userName_->maxLength(), 63);
  EXPECT_EQ(sectionName_->maxLength(), 32);
  EXPECT_EQ(secureKey_->table(), &table_[2]);
  EXPECT_EQ(secureKey_->maxLength(), 4);
}

// Each row lacks one thing that binding needs: the first has the wrong kind, the second has no
// key, and the third holds a plain NSTextField that is not one of the entry classes. For the
// third, getting through the call is the whole check.
TEST(OVTextFieldSetup, PassesOverOtherRows) {
  CFRef<OVTextField*> label = Make<OVTextField>(Classes().textField);
  CFRef<OVTextField*> keyless = Make<OVTextField>(Classes().textField);
  CFRef<NSTextField*> plain = CFRef<NSTextField*>::adopt(new NSTextField());
  ControlTableEntry table[4];
  table[0].control = label.get();
  table[0].kind = kStaticText;
  table[0].ppdKey = kOVSettingsKeyUserName;
  table[1].control = keyless.get();
  table[1].kind = kEditText;
  table[2].control = plain.get();
  table[2].kind = kEditText;
  table[2].ppdKey = kOVSettingsKeyUserName;
  OVTextFieldSetup(table);
  // A null table is accepted and does nothing.
  OVTextFieldSetup(nullptr);
  EXPECT_EQ(label->table(), nullptr);
  // Zero is the limit of a field that has not been bound.
  EXPECT_EQ(label->maxLength(), 0);
  EXPECT_EQ(keyless->table(), nullptr);
}

struct ClassCheckCase {
  const char* name;
  const char* key;
  bool secure;
  int16_t kind;
  bool hidden;
};

void PrintTo(const ClassCheckCase& c, std::ostream* os) { *os << c.name; }

class ClassCheck : public testing::TestWithParam<ClassCheckCase> {};

TEST_P(ClassCheck, HidesAPasswordOnlyInAPlainField) {
  const ClassCheckCase& c = GetParam();
  // Asks for the common base class, so one variable can hold either kind of field.
  CFRef<NSTextField*> field = Make<NSTextField>(c.secure ? Classes().secureTextField : Classes().textField);
  ControlTableEntry table[2];
  table[0].control = field.get();
  table[0].kind = c.kind;
  table[0].ppdKey = c.key;
  // Called without OVTextFieldSetup before it: the check depends on the row's key and the
  // control's class, not on a binding.
  OVTextFieldClassCheck(table);
  EXPECT_EQ(field->isHidden(), c.hidden);
}

// Key and class decide, not the row's kind: the secure key in a plain field is hidden even as
// kStaticText, because such a field would show its digits. The opposite mismatch, a user name in a
// secure field, stays visible, and a row without a key is passed over.
const ClassCheckCase kClassCheckCases[] = {
    {"PasswordInPlainField", kOVSettingsKeySecureKey, false, kEditText, true},
    {"PasswordInSecureField", kOVSettingsKeySecureKey, true, kEditText, false},
    {"PlainEntryInSecureField", kOVSettingsKeyUserName, true, kEditText, false},
    {"PlainEntryInPlainField", kOVSettingsKeyUserName, false, kEditText, false},
    {"PasswordKeyOnAnyKind", kOVSettingsKeySecureKey, false, kStaticText, true},
    {"NoKey", nullptr, false, kStaticText, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClassCheck, testing::ValuesIn(kClassCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ registration

TEST(OVTextFieldRegisterClasses, RegistersSuffixedNamesOnce) {
  // Going through Classes() makes sure that the first registration has happened, even when this
  // test runs alone, so the call further down is certain to be the second.
  const OVTextFieldClasses& classes = Classes();
  ASSERT_NE(classes.textField, nullptr);
  ASSERT_NE(classes.secureTextField, nullptr);
  EXPECT_EQ(NSClassFromString("OVTextField_TextFieldTest"), classes.textField);
  EXPECT_EQ(NSClassFromString("OVSecureTextField_TextFieldTest"), classes.secureTextField);
  CFRef<NSObject*> secure = CFRef<NSObject*>::adopt(NSCreateInstance(classes.secureTextField));
  // The secure class must derive from AppKit's own secure field and also answer the selector of
  // the shared entry interface.
  EXPECT_TRUE(secure->isKindOfClass(NSSecureTextField::classObject()));
  EXPECT_TRUE(secure->respondsToSelector("setOldValue:"));
  CFRef<NSObject*> plain = CFRef<NSObject*>::adopt(NSCreateInstance(classes.textField));
  EXPECT_FALSE(plain->isKindOfClass(NSSecureTextField::classObject()));
  EXPECT_NE(dynamic_cast<OVTextField*>(plain.get()), nullptr);

  // A repeated registration does not hand out the existing classes but gives nulls, so the first
  // result has to be kept.
  const OVTextFieldClasses again = OVTextFieldRegisterClasses(kSuffix);
  EXPECT_EQ(again.textField, nullptr);
  EXPECT_EQ(again.secureTextField, nullptr);
}

// ------------------------------------------------------------ caret arithmetic

struct CaretCase {
  const char* name;
  CFIndex caret;
  // The length of the text in which the caret was counted, before letters were dropped or the
  // change undone.
  CFIndex measuredLength;
  CFIndex newLength;
  CFIndex position;
};

void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.name; }

class CaretAfterChange : public testing::TestWithParam<CaretCase> {};

// Text behind the caret is taken as unchanged, so the caret keeps its distance from the end, and
// the result is then held between 0 and the new length.
TEST_P(CaretAfterChange, KeepsTheDistanceFromTheEndWithinTheText) {
  const CaretCase& c = GetParam();
  EXPECT_EQ(OVTextFieldCaretAfterChange(c.caret, c.measuredLength, c.newLength), c.position);
}

// The position is the caret less the letters removed. Two removed from 6 move 4 to 2; an undone
// insertion, 7 to 4, moves 5 to 2. With 1, 4 and 2 the sum gives -1 and is raised to 0; with 2, 1
// and 1 it gives 2 and is lowered to 1, the end of the text.
const CaretCase kCaretCases[] = {
    {"NothingRemoved", 3, 5, 5, 3},     {"TwoRemovedBeforeTheCaret", 4, 6, 4, 2}, {"UndoneInsertion", 5, 7, 4, 2},
    {"WouldFallBelowZero", 1, 4, 2, 0}, {"WouldFallPastTheEnd", 2, 1, 1, 1},      {"EmptyText", 0, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, CaretAfterChange, testing::ValuesIn(kCaretCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
