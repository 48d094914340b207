// The panels' free-text entries: a plain field (OVTextField) and a masked
// one (OVSecureTextField) that hold what the user types to the rules of the
// entry's edit text row (EditText.h). On every change the text is brought to
// Normalization Form C and measured in display width; a change that makes
// it wider than the entry's limit is undone whole, with the caret back where
// the change began, and characters the entry's input type refuses are
// dropped, the caret moving left by their number. The accepted text is kept
// in the field's control table row, where the panel reads it.
//
// A plug-in registers both classes under its own suffix
// (OVTextFieldRegisterClasses), so that its nib, which names every edit text
// "OVTextField<suffix>" or "OVSecureTextField<suffix>", makes them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/AppKit/NSText.h"
#include "platform/AppKit/NSTextField.h"
#include "platform/CoreFoundation.h"
#include "pdecore/ControlTable.h"

// What both field classes keep and how they edit; the classes differ only in
// how an edit ends.
class OVTextEntry {
 public:
  virtual ~OVTextEntry() = default;

  // The field's own control table row (not owned); its value is kept
  // current with every accepted change.
  void setTable(ControlTableEntry* row) { ctrlTable = row; }
  // The greatest display width the entry may have.
  void setMaxLength(int16_t length) { maxLen = length; }
  // The last accepted text; the panel sets it whenever it puts a value into
  // the field.
  void setOldValue(CFStringRef value);

  ControlTableEntry* table() const { return ctrlTable; }
  int16_t maxLength() const { return maxLen; }
  CFStringRef oldValue() const { return oldValue_.get(); }

 protected:
  // Keeps the field's text as the last accepted one and the editor.
  void beginEdit(NSTextField& field, NSText* editor);
  // Normalises, measures and filters the field's text after a change.
  void acceptChange(NSTextField& field);
  // Shows the last accepted text again and keeps it in the row.
  void restoreOldValue(NSTextField& field);

 private:
  // Shows text with the caret at position.
  void show(NSTextField& field, CFStringRef text, CFIndex caret);
  void keepAccepted(NSTextField& field);

  ControlTableEntry* ctrlTable = nullptr;
  int16_t maxLen = 0;
  CFRef<CFStringRef> oldValue_;
  NSText* textObj = nullptr;  // the editor of the latest edit; not owned
};

// A plain entry. Ending an edit shows the last accepted text.
class OVTextField : public NSTextField, public OVTextEntry {
 public:
  bool textShouldBeginEditing(NSText* editor) override;
  bool textShouldEndEditing(NSText* editor) override;
  void textDidChange(NSNotification* notification) override;
};

// A masked entry, for secrets. Ending an edit leaves its text alone.
class OVSecureTextField : public NSSecureTextField, public OVTextEntry {
 public:
  bool textShouldBeginEditing(NSText* editor) override;
  bool textShouldEndEditing(NSText* editor) override;
  void textDidChange(NSNotification* notification) override;
};

struct OVTextFieldClasses {
  const NSClass* textField;        // "OVTextField" + suffix, derived from NSTextField
  const NSClass* secureTextField;  // "OVSecureTextField" + suffix, derived from NSSecureTextField
};

// Registers both classes under names carrying suffix. A name that is taken
// stays with its first owner and gives null here.
OVTextFieldClasses OVTextFieldRegisterClasses(std::string_view suffix);

// Binds every kEditText row with a key, up to the kEndOfTable row, to its
// field: the row and GetEditTextMaxLength of its key. Rows of other kinds,
// rows without a key and controls that are no entry field are passed over.
void OVTextFieldSetup(ControlTableEntry* table);

// Hides the control of every row, up to the kEndOfTable row, whose key is a
// password entry but whose control is not a secure text field: a secret is
// never shown in the clear.
void OVTextFieldClassCheck(ControlTableEntry* table);

// Where the caret goes after the field's text is replaced: it keeps its
// distance from the end of the text, measured on the normalised text of
// measuredLength units, and stays within the new text of newLength units.
CFIndex OVTextFieldCaretAfterChange(CFIndex caret, CFIndex measuredLength, CFIndex newLength);
