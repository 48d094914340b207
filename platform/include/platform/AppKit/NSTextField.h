// Text fields: editable entries (plain and secure) and labels.
#pragma once

#include <string_view>

#include "platform/AppKit/NSColor.h"
#include "platform/AppKit/NSControl.h"
#include "platform/AppKit/NSText.h"

class NSNotification;

// A text field shows its string value in its text colour (black unless
// set). An editable field is edited through the field editor (NSText), which
// sends it the three editing events; a label is a field that is not
// editable. A subclass overrides the events to check or rewrite what the
// user types; the base accepts every edit.
class QX_PLATFORM_API NSTextField : public NSControl {
 public:
  NSTextField();

  // The registered class "NSTextField".
  static const NSClass* classObject();

  // While the field is edited, its value and the editor's text are one:
  // setting the value replaces the editor's text and puts the caret at its
  // end.
  void setStringValue(CFStringRef value) override;

  const NSColor* textColor() const { return textColor_.get(); }
  void setTextColor(const NSColor* color);  // null restores black
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }

  // The field editor while this field is being edited, else null.
  NSText* currentEditor() const;
  // Ends an edit in progress without the end event; the field keeps the text
  // it has. False when the field was not being edited.
  bool abortEditing();

  // The field editor's events (see NSText).
  virtual bool textShouldBeginEditing(NSText* editor);
  virtual void textDidChange(NSNotification* notification);
  virtual bool textShouldEndEditing(NSText* editor);

  // Nib attributes: "editable" (boolean), "textColor" ("black", "white" or
  // "gray"), then those of NSControl.
  bool setNibAttribute(std::string_view key, CFTypeRef value) override;

 private:
  friend class NSText;

  // The editor's text after a change, taken without echoing it back.
  void takeEditorString(CFStringRef text) { NSControl::setStringValue(text); }

  CFRef<const NSColor*> textColor_;
  bool editable_ = true;
};

// A field whose text is shown masked, for secrets. Its class tells it from a
// plain field: isKindOfClass(NSSecureTextField::classObject()).
class QX_PLATFORM_API NSSecureTextField : public NSTextField {
 public:
  NSSecureTextField();

  // The registered class "NSSecureTextField".
  static const NSClass* classObject();
};
