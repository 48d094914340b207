/*
 * Performs on AppKit controls what a person's clicks and keystrokes would do, and reports false
 * when the target is missing or refuses input. Clicks and choices go straight to a control, while
 * text goes through the one shared field editor. A successful beginEditing therefore has to come
 * before typing, pasting, deleting or moving the caret, and the edit lasts until endEditing or
 * until a keystroke ends it.
 */
#include "AppKitSupport.h"
#include "platform/AppKit/UserInput.h"

namespace UserInput {
namespace {

// The field editor while it edits a field that still takes input.
NSText* activeEditor() {
  NSText* editor = NSFieldEditor();
  NSTextField* field = editor->delegate();
  return field != nullptr && field->acceptsUserInput() ? editor : nullptr;
}

// Inserts text into the active editor: each code point on its own, or all
// at once.
bool insert(std::string_view utf8, bool perCharacter) {
  CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(utf8));
  NSText* editor = activeEditor();
  if (!text || editor == nullptr) {
    return false;
  }
  if (!perCharacter) {
    return editor->insertText(text.get());
  }
  const icu::UnicodeString& units = CFStringGetUnicode(text.get());
  // Typing an empty text answers false, since the loop below never runs for it.
  bool allTaken = !units.isEmpty();
  // Steps by code point, so a surrogate pair stays one keystroke: "a" plus U+1F5A8 has length 3
  // and is sent as units 0-1 and 1-3.
  for (int32_t index = 0; index < units.length(); index = units.moveIndex32(index, 1)) {
    const int32_t next = units.moveIndex32(index, 1);
    CFRef<CFStringRef> keystroke = appkit::makeString(icu::UnicodeString(units, index, next - index));
    // Each keystroke finds the editor anew: an earlier one may have ended
    // the edit.
    editor = activeEditor();
    // allTaken comes last so that a refused keystroke does not short-circuit the insertion of
    // those after it.
    allTaken = editor != nullptr && editor->insertText(keystroke.get()) && allTaken;
  }
  return allTaken;
}

}  // namespace

bool click(NSButton* button) {
  if (button == nullptr || !button->acceptsUserInput()) {
    return false;
  }
  button->performClick();
  return true;
}

bool chooseItem(NSPopUpButton* popUp, CFIndex index) {
  if (popUp == nullptr || !popUp->acceptsUserInput()) {
    return false;
  }
  // Updating the menu can enable or disable its items, so it has to precede the isEnabled check.
  popUp->menu()->update();
  NSMenuItem* item = popUp->itemAtIndex(index);
  if (item == nullptr || !item->isEnabled()) {
    return false;
  }
  // The selection changes before the action goes out, so the target reads the new choice.
  popUp->selectItemAtIndex(index);
  popUp->sendAction(popUp->action(), popUp->target());
  return true;
}

bool selectCell(NSMatrix* matrix, CFIndex row, CFIndex column) {
  if (matrix == nullptr || !matrix->acceptsUserInput()) {
    return false;
  }
  NSCell* cell = matrix->cellAtRow(row, column);
  if (cell == nullptr || !cell->isEnabled()) {
    return false;
  }
  matrix->selectCellAtRow(row, column);
  matrix->sendAction(matrix->action(), matrix->target());
  return true;
}

bool beginEditing(NSTextField* field) {
  if (field == nullptr || !field->acceptsUserInput() || !field->isEditable()) {
    return false;
  }
  return NSFieldEditor()->beginEditingField(field);
}

bool type(std::string_view text) { return insert(text, true); }

bool paste(std::string_view text) { return insert(text, false); }

bool deleteBackward() {
  NSText* editor = activeEditor();
  return editor != nullptr && editor->deleteBackward();
}

bool deleteForward() {
  NSText* editor = activeEditor();
  return editor != nullptr && editor->deleteForward();
}

bool moveCaret(CFIndex position) { return selectRange(CFRangeMake(position, 0)); }

bool selectRange(CFRange range) {
  NSText* editor = activeEditor();
  if (editor == nullptr) {
    return false;
  }
  editor->setSelectedRange(range);
  return true;
}

bool endEditing() { return NSFieldEditor()->endEditing(); }

}  // namespace UserInput
