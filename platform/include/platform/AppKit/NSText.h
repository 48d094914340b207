// The field editor: the text object that edits whichever text field the
// user is typing in.
#pragma once

#include <unicode/unistr.h>

#include "platform/AppKit/NSView.h"

class NSTextField;

// The name of the notification the field editor passes to the field's
// textDidChange: after every change; its object is the editor.
extern QX_PLATFORM_API const CFStringRef NSTextDidChangeNotification;

// Text with a selection (a caret when its length is 0), positions and
// lengths in UTF-16 units. While it edits a text field, the field's value is
// the editor's text: each change of one shows in the other.
//
// Changes the user makes (insertText, deleteBackward, deleteForward) reach
// the field as the three editing events: on the first change of an edit the
// field is asked textShouldBeginEditing:, and NO refuses that change (the
// next change asks again); then the text changes at the selection, the field
// takes the new text and gets textDidChange:, in which it may set its own
// value and move the selection with setSelectedRange (what it sets stands).
// Ending the edit asks textShouldEndEditing: when the edit changed anything;
// NO keeps the edit going.
class QX_PLATFORM_API NSText : public NSView {
 public:
  NSText();

  // The registered class "NSText".
  static const NSClass* classObject();

  CFStringRef string() const { return string_.get(); }  // borrowed, never null
  // Replaces the text without any editing event; the caret goes to the end.
  void setString(CFStringRef string);
  CFRange selectedRange() const { return selection_; }
  // Clamped into the text: a negative location counts as 0, one past the
  // end as the end, and the length stops at the end.
  void setSelectedRange(CFRange range);

  // The field being edited, or null.
  NSTextField* delegate() const { return field_.get(); }

  // One change each. False when nothing changed: no field being edited, the
  // field refused to begin, or nothing to delete.
  //
  // Replaces the selection with text; the caret follows the inserted text.
  bool insertText(CFStringRef text);
  // Deletes the selection, or else the character before (after) the caret;
  // a surrogate pair goes as one.
  bool deleteBackward();
  bool deleteForward();

  // Starts editing field (its text, the caret at the end), ending the edit
  // of another field first; false when that one refuses to end.
  bool beginEditingField(NSTextField* field);
  // Ends the edit: false when the field refuses; after an edit that changed
  // anything the field then sends its action. True with no edit in progress.
  bool endEditing();
  // Ends the edit without asking the field, which keeps its text. False
  // with no edit in progress.
  bool abortEditing();

 private:
  friend class NSTextField;

  // Shows text without telling the field; the caret goes to the end.
  void setText(const icu::UnicodeString& text);
  CFRange clamped(CFRange range) const;
  // Asks the field on the first change of an edit; false when refused.
  bool beginChange();
  // Replaces range, tells the field, sends textDidChange:.
  void applyChange(CFRange range, const icu::UnicodeString& replacement);
  // What a delete removes: the selection, else one character.
  CFRange backwardRange() const;
  CFRange forwardRange() const;
  bool deleteRange(CFRange range);
  void detach();

  icu::UnicodeString text_;
  CFRef<CFStringRef> string_;
  CFRange selection_{0, 0};
  CFRef<NSTextField*> field_;
  bool began_ = false;
};

// The class of the field editor.
class QX_PLATFORM_API NSTextView : public NSText {
 public:
  NSTextView();

  // The registered class "NSTextView".
  static const NSClass* classObject();
};

// The process's field editor (one, as only one field is edited at a time);
// it lives as long as the process.
QX_PLATFORM_API NSTextView* NSFieldEditor();
