// Text fields edited through the field editor: the three editing events,
// the caret, and the field's own rewriting of what the user types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppKitTestSupport.h"
#include "platform/AppKit.h"
#include "platform/Foundation.h"

namespace {

using platformtest::ActionRecorder;
using platformtest::make;
using platformtest::Str;

// The caret is the start of the selection, so selecting two characters from 1 prints @1. With no
// editor it prints -1.
std::string describe(const char* event, CFStringRef text, const NSText* editor) {
  return std::string(event) + " " + CFStringToStdString(text) + "@" +
         std::to_string(editor != nullptr ? editor->selectedRange().location : -1);
}

// Records each editing event as "<event> <text>@<caret>" and refuses the
// first beginRefusals begins and endRefusals ends.
class RecordingField : public NSTextField {
 public:
  // Records before it decides, so a refused attempt shows in events as well. The text is the one
  // before the change, because the field is asked first.
  bool textShouldBeginEditing(NSText* editor) override {
    events.push_back(describe("begin", editor->string(), editor));
    if (beginRefusals > 0) {
      --beginRefusals;
      return false;
    }
    return NSTextField::textShouldBeginEditing(editor);
  }

  void textDidChange(NSNotification* notification) override {
    const auto* editor = dynamic_cast<const NSText*>(static_cast<const NSObject*>(notification->object()));
    // Once false it stays false, so one wrong notification anywhere in an edit is enough to fail
    // the check at its end. The editor is compared before its text is read, since the cast above
    // gives null for any other kind of object.
    changesFromTheEditor = changesFromTheEditor && editor == currentEditor() &&
                           CFEqual(notification->name(), NSTextDidChangeNotification) &&
                           CFEqual(editor->string(), stringValue());
    // Takes the text from the field, not the editor: the field must already hold the new text when
    // the event arrives.
    events.push_back(describe("change", stringValue(), editor));
  }

  bool textShouldEndEditing(NSText* editor) override {
    events.push_back(describe("end", editor->string(), editor));
    if (endRefusals > 0) {
      --endRefusals;
      return false;
    }
    return NSTextField::textShouldEndEditing(editor);
  }

  std::vector<std::string> events;
  int beginRefusals = 0;
  int endRefusals = 0;
  bool changesFromTheEditor = true;
};

// Every test leaves the process's field editor free for the next.
class FieldEditing : public testing::Test {
 protected:
  void SetUp() override {
    field_ = make<RecordingField>();
    target_ = make<ActionRecorder>();
    field_->setTarget(target_.get());
    field_->setAction("JobAccountAction:");
  }
  // Aborting asks nobody. Ending the edit would ask the field, and one that refuses would keep the
  // shared editor into the next test.
  void TearDown() override { NSFieldEditor()->abortEditing(); }

  NSText* editor() const { return field_->currentEditor(); }
  // The editor is null unless field_ is being edited, so the caret may be read only during an
  // edit.
  CFIndex caret() const { return editor()->selectedRange().location; }

  CFRef<RecordingField*> field_;
  CFRef<ActionRecorder*> target_;
};

// ------------------------------------------------------------ one edit, step by step

struct Step {
  // Typing and pasting use text, moving the caret uses location, and selecting uses location and
  // length; the rest keep their defaults.
  enum Kind { kType, kPaste, kDeleteBackward, kDeleteForward, kMoveCaret, kSelect } kind;
  const char* text = "";
  CFIndex location = 0;
  CFIndex length = 0;
};

Step typeText(const char* text) { return Step{Step::kType, text}; }
Step pasteText(const char* text) { return Step{Step::kPaste, text}; }
Step backward() { return Step{Step::kDeleteBackward}; }
Step forward() { return Step{Step::kDeleteForward}; }
Step caretAt(CFIndex position) { return Step{Step::kMoveCaret, "", position}; }
Step selectRange(CFIndex location, CFIndex length) { return Step{Step::kSelect, "", location, length}; }

bool perform(const Step& step) {
  switch (step.kind) {
    case Step::kType:
      return UserInput::type(step.text);
    case Step::kPaste:
      return UserInput::paste(step.text);
    case Step::kDeleteBackward:
      return UserInput::deleteBackward();
    case Step::kDeleteForward:
      return UserInput::deleteForward();
    case Step::kMoveCaret:
      return UserInput::moveCaret(step.location);
    case Step::kSelect:
      return UserInput::selectRange(CFRangeMake(step.location, step.length));
  }
  return false;
}

// An edit starts with the caret at the end of initialText. Locations count UTF-16 units, so a
// character above the basic plane counts as two. An empty events list states that no step may even
// ask to begin.
struct EditCase {
  const char* name;
  const char* initialText;
  std::vector<Step> steps;
  std::vector<std::string> events;
  const char* finalText;
  CFIndex finalCaret;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditEvents : public FieldEditing, public testing::WithParamInterface<EditCase> {};

TEST_P(EditEvents, ReachTheFieldWithTheTextAndCaretOfTheMoment) {
  const EditCase& c = GetParam();
  field_->setStringValue(Str(c.initialText).get());
  ASSERT_TRUE(UserInput::beginEditing(field_.get()));
  EXPECT_EQ(caret(), CFStringGetLength(field_->stringValue()));
  for (const Step& step : c.steps) {
    perform(step);
  }
  EXPECT_EQ(field_->events, c.events);
  EXPECT_EQ(CFStringToStdString(field_->stringValue()), c.finalText);
  EXPECT_EQ(CFStringToStdString(editor()->string()), c.finalText);
  EXPECT_EQ(caret(), c.finalCaret);
  EXPECT_TRUE(field_->changesFromTheEditor);
}

// In BeginIsAskedOnceAnEdit the a makes x into xa with the caret at 2, the caret goes to 0, and
// the b gives bxa with the caret at 1; the second keystroke brings no new begin. In
// SurrogatePairIsDeletedWhole the text is 1 + 2 = 3 units long, and one deletion must take both
// units of the pair, from caret 3 to 1, as half a pair would be invalid text.
INSTANTIATE_TEST_SUITE_P(
    Steps, EditEvents,
    testing::Values(
        EditCase{
            "TypingIsOneChangePerKeystroke", "", {typeText("ab")}, {"begin @0", "change a@1", "change ab@2"}, "ab", 2},
        EditCase{"BeginIsAskedOnceAnEdit",
                 "x",
                 {typeText("a"), caretAt(0), typeText("b")},
                 {"begin x@1", "change xa@2", "change bxa@1"},
                 "bxa",
                 1},
        EditCase{"PasteIsOneChangeAtTheCaret",
                 "ab",
                 {caretAt(1), pasteText("xyz")},
                 {"begin ab@1", "change axyzb@4"},
                 "axyzb",
                 4},
        EditCase{"PasteReplacesTheSelection",
                 "abcd",
                 {selectRange(1, 2), pasteText("X")},
                 {"begin abcd@1", "change aXd@2"},
                 "aXd",
                 2},
        EditCase{"DeleteBackwardTakesTheCharacterBeforeTheCaret",
                 "abc",
                 {caretAt(2), backward()},
                 {"begin abc@2", "change ac@1"},
                 "ac",
                 1},
        EditCase{"DeleteForwardTakesTheCharacterAfterTheCaret",
                 "abc",
                 {caretAt(0), forward()},
                 {"begin abc@0", "change bc@0"},
                 "bc",
                 0},
        EditCase{
            "DeleteTakesTheSelection", "abcd", {selectRange(0, 3), forward()}, {"begin abcd@0", "change d@0"}, "d", 0},
        EditCase{"NothingBeforeTheStartToDelete", "abc", {caretAt(0), backward()}, {}, "abc", 0},
        EditCase{"NothingAfterTheEndToDelete", "abc", {forward()}, {}, "abc", 3},
        EditCase{"EmptyPasteChangesNothing", "abc", {pasteText("")}, {}, "abc", 3},
        EditCase{
            "SurrogatePairIsDeletedWhole", "a\U0001F600", {backward()}, {"begin a\U0001F600@3", "change a@1"}, "a", 1},
        EditCase{"SurrogatePairIsDeletedWholeForward",
                 "\U0001F600a",
                 {caretAt(0), forward()},
                 {"begin \U0001F600a@0", "change a@0"},
                 "a",
                 0},
        EditCase{"CharacterAboveTheBasicPlaneIsOneKeystrokeOfTwoUnits",
                 "",
                 {typeText("\U00020000b")},
                 {"begin @0", "change \U00020000@2", "change \U00020000b@3"},
                 "\U00020000b",
                 3},
        EditCase{"DecomposedAccentIsTwoKeystrokes",
                 "",
                 {typeText("e\u0301")},
                 {"begin @0", "change e@1", "change e\u0301@2"},
                 "e\u0301",
                 2},
        EditCase{"CaretPastTheEndStaysAtTheEnd",
                 "ab",
                 {caretAt(9), typeText("c")},
                 {"begin ab@2", "change abc@3"},
                 "abc",
                 3},
        EditCase{
            "NegativeCaretIsTheStart", "ab", {caretAt(-3), typeText("c")}, {"begin ab@0", "change cab@1"}, "cab", 1}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// ------------------------------------------------------------ refusals

TEST_F(FieldEditing, RefusedBeginStopsTheChange) {
  field_->setStringValue(CFSTR("ab"));
  field_->beginRefusals = 100;
  // Succeeds although begins are refused: the field isn't asked when it gets the editor, only when
  // the first change is tried.
  ASSERT_TRUE(UserInput::beginEditing(field_.get()));
  EXPECT_FALSE(UserInput::type("x"));
  EXPECT_FALSE(UserInput::paste("yz"));
  EXPECT_FALSE(UserInput::deleteBackward());
  EXPECT_EQ(field_->events, (std::vector<std::string>{"begin ab@2", "begin ab@2", "begin ab@2"}));
  EXPECT_TRUE(CFEqual(field_->stringValue(), CFSTR("ab")));
  // Nothing changed, so leaving the field neither asks nor acts.
  EXPECT_TRUE(UserInput::endEditing());
  EXPECT_EQ(field_->events.size(), 3u);
  EXPECT_TRUE(target_->actions.empty());
}

TEST_F(FieldEditing, BeginIsAskedAgainAfterARefusal) {
  field_->beginRefusals = 1;
  ASSERT_TRUE(UserInput::beginEditing(field_.get()));
  // Two keystrokes. The a is refused and lost, and the b asks again and is taken; the result is
  // false although the text did change.
  EXPECT_FALSE(UserInput::type("ab"));
  EXPECT_EQ(field_->events, (std::vector<std::string>{"begin @0", "begin @0", "change b@1"}));
  EXPECT_TRUE(CFEqual(field_->stringValue(), CFSTR("b")));
}

TEST_F(FieldEditing, RefusedEndKeepsTheEditGoing) {
  field_->endRefusals = 1;
  ASSERT_TRUE(UserInput::beginEditing(field_.get()));
  ASSERT_TRUE(UserInput::type("a"));
  // A refused end leaves the editor attached and sends no action, and the next keystroke carries
  // on the same edit without a new begin.
  EXPECT_FALSE(UserInput::endEditing());
  EXPECT_NE(editor(), nullptr);
  EXPECT_TRUE(target_->actions.empty());
  EXPECT_TRUE(UserInput::type("b"));

  EXPECT_TRUE(UserInput::endEditing());
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(field_->events, (std::vector<std::string>{"begin @0", "change a@1", "end a@1", "change ab@2", "end ab@2"}));
  ASSERT_EQ(target_->actions.size(), 1u);
  EXPECT_EQ(target_->actions[0].selector, "JobAccountAction:");
  EXPECT_EQ(target_->actions[0].sender, field_.get());
  EXPECT_TRUE(CFEqual(field_->stringValue(), CFSTR("ab")));
  EXPECT_FALSE(UserInput::type("c"));
}

// Restores its last saved text when the edit ends.
class RestoringField : public NSTextField {
 public:
  bool textShouldEndEditing(NSText* editor) override {
    // Setting the value during an edit also replaces the editor's text, so the draft is gone from
    // both before the base class is asked.
    setStringValue(CFSTR("saved"));
    return NSTextField::textShouldEndEditing(editor);
  }
};

TEST_F(FieldEditing, EndEventMaySetTheFieldsText) {
  CFRef<RestoringField*> field = make<RestoringField>();
  ASSERT_TRUE(UserInput::beginEditing(field.get()));
  ASSERT_TRUE(UserInput::type("draft"));
  ASSERT_TRUE(UserInput::endEditing());
  EXPECT_TRUE(CFEqual(field->stringValue(), CFSTR("saved")));
}

// ------------------------------------------------------------ the field rewrites its text

// Drops the digits the user types and puts the caret back where the typing
// stood, through the field editor.
class DigitDroppingField : public NSTextField {
 public:
  void textDidChange(NSNotification*) override {
    NSText* editor = currentEditor();
    const std::string typed = CFStringToStdString(stringValue());
    std::string kept;
    // Works on UTF-8 bytes. The bytes of a longer character all lie outside the range of ASCII
    // digits, so such characters are kept whole.
    for (char c : typed) {
      if (c < '0' || c > '9') {
        kept += c;
      }
    }
    // The caret moves back by the digits dropped. They all stand before it, since the earlier text
    // holds none, and a digit is one byte and one UTF-16 unit, so byte counts serve as caret
    // units. Pasting 4x5 into acb at 2 gives ac4x5b with the caret at 5; two digits go, and 5 - 2
    // = 3.
    const CFIndex caret = editor->selectedRange().location - static_cast<CFIndex>(typed.size() - kept.size());
    // Setting the value puts the caret at the end, so the old position has to be read before this
    // and set again after it. It raises no change event, so this method isn't called again from
    // here.
    setStringValue(Str(kept).get());
    editor->setSelectedRange(CFRangeMake(caret, 0));
  }
};

TEST_F(FieldEditing, CaretStaysWhereTheFieldPutIt) {
  CFRef<DigitDroppingField*> field = make<DigitDroppingField>();
  ASSERT_TRUE(UserInput::beginEditing(field.get()));
  NSText* editor = field->currentEditor();
  // The rows form one edit, each going on from the text and caret of the row before. Typing 9 at
  // caret 1 makes a9b with the caret at 2 for a moment, and the field turns it back into ab at 1.
  const struct {
    Step step;
    const char* text;
    CFIndex caret;
  } steps[] = {
      {typeText("a1b"), "ab", 2}, {caretAt(1), "ab", 1},         {typeText("9"), "ab", 1},
      {typeText("c"), "acb", 2},  {pasteText("4x5"), "acxb", 3},
  };
  for (const auto& s : steps) {
    perform(s.step);
    EXPECT_EQ(CFStringToStdString(field->stringValue()), s.text) << s.step.text;
    EXPECT_EQ(CFStringToStdString(editor->string()), s.text) << s.step.text;
    EXPECT_EQ(editor->selectedRange().location, s.caret) << s.step.text;
  }
}

TEST_F(FieldEditing, SettingTheValueDuringAnEditReplacesTheEditorsText) {
  field_->setStringValue(CFSTR("abc"));
  ASSERT_TRUE(UserInput::beginEditing(field_.get()));
  // Moves the caret off the end, so that the 4 below can only come from setting the new value.
  ASSERT_TRUE(UserInput::moveCaret(0));
  field_->setStringValue(CFSTR("wxyz"));
  EXPECT_TRUE(CFEqual(editor()->string(), CFSTR("wxyz")));
  EXPECT_EQ(caret(), 4);
  EXPECT_TRUE(field_->events.empty());
  // And the editor's text set directly is the field's value.
  editor()->setString(CFSTR("q"));
  EXPECT_TRUE(CFEqual(field_->stringValue(), CFSTR("q")));
}

TEST(FieldEditor, SelectionIsClampedIntoTheText) {
  CFRef<NSText*> editor = make<NSText>();
  editor->setString(CFSTR("abcd"));
  EXPECT_EQ(editor->selectedRange().location, 4);
  // The start is held within 0 to 4 and the length within what follows it: 1,99 becomes 1,3 as 4 -
  // 1 = 3, and 9,1 becomes 4,0. A negative length becomes 0, and a start raised from -1 to 0 keeps
  // its length of 2.
  const struct {
    CFRange set;
    CFRange expected;
  } cases[] = {{{2, 1}, {2, 1}}, {{-1, 2}, {0, 2}}, {{9, 1}, {4, 0}}, {{1, 99}, {1, 3}}, {{2, -1}, {2, 0}}};
  for (const auto& c : cases) {
    editor->setSelectedRange(c.set);
    EXPECT_EQ(editor->selectedRange().location, c.expected.location) << c.set.location << "," << c.set.length;
    EXPECT_EQ(editor->selectedRange().length, c.expected.length) << c.set.location << "," << c.set.length;
  }
  // Without a field, user changes go nowhere.
  EXPECT_FALSE(editor->insertText(CFSTR("x")));
  EXPECT_TRUE(CFEqual(editor->string(), CFSTR("abcd")));
}

// ------------------------------------------------------------ who can be edited

TEST_F(FieldEditing, UnreachableFieldsCannotBeEdited) {
  CFRef<NSView*> view = make<NSView>();
  view->addSubview(field_.get());
  // Each obstacle is lifted before the next is set, so each of the three refusals has a single
  // cause. The hidden view shows that superviews count too, as the field itself isn't hidden.
  field_->setEnabled(false);
  EXPECT_FALSE(UserInput::beginEditing(field_.get()));
  field_->setEnabled(true);
  view->setHidden(true);
  EXPECT_FALSE(UserInput::beginEditing(field_.get()));
  view->setHidden(false);
  field_->setEditable(false);
  EXPECT_FALSE(UserInput::beginEditing(field_.get()));
  EXPECT_EQ(editor(), nullptr);
  EXPECT_FALSE(UserInput::type("a"));
  EXPECT_FALSE(UserInput::moveCaret(0));
  EXPECT_FALSE(UserInput::beginEditing(nullptr));
  EXPECT_TRUE(field_->events.empty());
}

TEST_F(FieldEditing, FieldDisabledDuringTheEditTakesNoMoreInput) {
  ASSERT_TRUE(UserInput::beginEditing(field_.get()));
  ASSERT_TRUE(UserInput::type("a"));
  // Whether the field can take input is checked at each input, not only at the start of the edit;
  // the text typed so far stays.
  field_->setEnabled(false);
  EXPECT_FALSE(UserInput::type("b"));
  EXPECT_FALSE(UserInput::deleteBackward());
  EXPECT_TRUE(CFEqual(field_->stringValue(), CFSTR("a")));
}

TEST_F(FieldEditing, BeginningAnotherFieldEndsTheFirst) {
  CFRef<RecordingField*> other = make<RecordingField>();
  ASSERT_TRUE(UserInput::beginEditing(field_.get()));
  ASSERT_TRUE(UserInput::type("a"));
  // The first field refuses once, so the other can't take the shared editor and the first edit
  // goes on. The second try asks again and succeeds, which accounts for two end events but one
  // action.
  field_->endRefusals = 1;
  EXPECT_FALSE(UserInput::beginEditing(other.get()));
  EXPECT_NE(editor(), nullptr);

  ASSERT_TRUE(UserInput::beginEditing(other.get()));
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(other->currentEditor(), NSFieldEditor());
  EXPECT_EQ(field_->events, (std::vector<std::string>{"begin @0", "change a@1", "end a@1", "end a@1"}));
  EXPECT_EQ(target_->actions.size(), 1u);
  ASSERT_TRUE(UserInput::type("z"));
  EXPECT_TRUE(CFEqual(other->stringValue(), CFSTR("z")));
  EXPECT_TRUE(CFEqual(field_->stringValue(), CFSTR("a")));
}

TEST_F(FieldEditing, AbortEndsWithoutAskingAndKeepsTheText) {
  ASSERT_TRUE(UserInput::beginEditing(field_.get()));
  ASSERT_TRUE(UserInput::type("ab"));
  // Each keystroke is already stored in the field, so giving up the edit loses no text. Aborting a
  // field that isn't being edited returns false.
  EXPECT_TRUE(field_->abortEditing());
  EXPECT_EQ(editor(), nullptr);
  EXPECT_FALSE(field_->abortEditing());
  EXPECT_EQ(field_->events, (std::vector<std::string>{"begin @0", "change a@1", "change ab@2"}));
  EXPECT_TRUE(target_->actions.empty());
  EXPECT_TRUE(CFEqual(field_->stringValue(), CFSTR("ab")));
}

TEST_F(FieldEditing, EditedFieldStaysAliveUntilTheEditEnds) {
  CFRef<RecordingField*> field = make<RecordingField>();
  ASSERT_TRUE(UserInput::beginEditing(field.get()));
  NSTextField* edited = field.get();
  // Drops the test's only reference. The edit itself keeps the field alive, so the plain pointer
  // is valid until the edit is over, which here happens in TearDown.
  field = nullptr;
  EXPECT_EQ(NSFieldEditor()->delegate(), edited);
  EXPECT_TRUE(UserInput::type("a"));
  EXPECT_TRUE(CFEqual(edited->stringValue(), CFSTR("a")));
}

}  // namespace
