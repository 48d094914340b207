// Simulated user input: what a person does to the controls, with the
// checks a person meets (a disabled or hidden control, or one inside a
// hidden view, takes no input) and the messages the real toolkit sends.
// Every function answers whether the input had an effect.
#pragma once

#include <string_view>

#include "platform/AppKit/NSButton.h"
#include "platform/AppKit/NSMatrix.h"
#include "platform/AppKit/NSPopUpButton.h"
#include "platform/AppKit/NSTextField.h"

namespace UserInput {

// Clicks a button: a check box changes its state (NSButton::performClick),
// then the button sends its action.
QX_PLATFORM_API bool click(NSButton* button);

// Opens the pop-up's menu, which brings automatically enabled items up to
// date, and chooses the item at index: it becomes selected and the pop-up
// sends its action (also when it was selected already). Nothing happens for
// an index outside the menu or a disabled item.
QX_PLATFORM_API bool chooseItem(NSPopUpButton* popUp, CFIndex index);

// Clicks the cell at row, column: it becomes selected and the matrix sends
// its action. Nothing happens where there is no cell or the cell is
// disabled.
QX_PLATFORM_API bool selectCell(NSMatrix* matrix, CFIndex row, CFIndex column);

// Puts the caret into an editable field, at the end of its text, ending the
// edit of another field first (which that field may refuse).
QX_PLATFORM_API bool beginEditing(NSTextField* field);

// The following act on the field being edited, through the field editor
// (NSText), and do nothing when none is or it no longer takes input.
//
// Types UTF-8 text one character (code point) per keystroke, each keystroke
// a change of its own; true when every keystroke changed the text. Text
// that is not UTF-8 is not typed.
QX_PLATFORM_API bool type(std::string_view text);
// Pastes UTF-8 text over the selection as one change.
QX_PLATFORM_API bool paste(std::string_view text);
// Backspace and forward delete: the selection, or one character.
QX_PLATFORM_API bool deleteBackward();
QX_PLATFORM_API bool deleteForward();
// Moves the caret, or selects a range, without changing the text (clamped
// into the text as NSText::setSelectedRange does).
QX_PLATFORM_API bool moveCaret(CFIndex position);
QX_PLATFORM_API bool selectRange(CFRange range);
// Leaves the field, as a click elsewhere or the tab key does (see
// NSText::endEditing); false when the field refuses to end the edit, which
// then goes on. True when no field is being edited.
QX_PLATFORM_API bool endEditing();

}  // namespace UserInput
