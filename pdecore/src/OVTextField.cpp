#include "pdecore/OVTextField.h"

#include <algorithm>
#include <string>
#include <vector>

#include "pdecore/EditText.h"
#include "pdecore/TextValidation.h"

namespace {

const std::vector<std::string> kEntrySelectors = {
    "textShouldBeginEditing:", "textShouldEndEditing:", "textDidChange:", "setTable:", "setMaxLength:", "setOldValue:"};

CFRef<CFStringRef> Copy(CFStringRef text) { return CFRef<CFStringRef>::adopt(CFStringCreateCopy(text)); }

// Holds a copy of text in kept. A copy of an immutable string is the string
// itself, so one kept already needs no new copy (the common keystroke).
void KeepCopy(CFRef<CFStringRef>& kept, CFStringRef text) {
  if (kept.get() != text || CFStringGetMutable(text) != nullptr) {
    kept = Copy(text);
  }
}

}  // namespace

void OVTextEntry::setOldValue(CFStringRef value) { oldValue_ = Copy(value); }

void OVTextEntry::beginEdit(NSTextField& field, NSText* editor) {
  oldValue_ = Copy(field.stringValue());
  textObj = editor;
}

void OVTextEntry::acceptChange(NSTextField& field) {
  // Borrowed from the field: used only before the field's text is set.
  const CFStringRef typed = field.stringValue();
  const CFRef<CFStringRef> normalizedCopy = stringConvertNormalize(typed);
  const CFStringRef normalized = normalizedCopy ? normalizedCopy.get() : typed;
  const CFIndex length = CFStringGetLength(normalized);
  const CFIndex caret = send(textObj, &NSText::selectedRange).location;

  if (CFStringGetEastAsianWidth(normalized) > maxLen) {
    // Too wide: the whole change goes, the text and its row stay as they were.
    show(field, oldValue_.get(), OVTextFieldCaretAfterChange(caret, length, CFStringGetLength(oldValue_.get())));
    return;
  }
  if (length > 0) {
    const char* key = ctrlTable != nullptr ? ctrlTable->ppdKey : nullptr;
    const UniChar* units = CFStringGetCharactersPtr(normalized);
    if (CheckUniCharsAccepted(units, length, key)) {
      // The filter would keep every unit: its text is the normalised one,
      // shown with the caret where it is, and no copy need be made.
      show(field, normalized, OVTextFieldCaretAfterChange(caret, length, length));
    } else if (CFRef<CFStringRef> kept = CheckUniCharString(units, length, key)) {
      show(field, kept.get(), OVTextFieldCaretAfterChange(caret, length, CFStringGetLength(kept.get())));
    }
  }
  keepAccepted(field);
}

void OVTextEntry::restoreOldValue(NSTextField& field) {
  field.setStringValue(oldValue_.get());
  if (ctrlTable != nullptr) {
    ctrlTable->value = Copy(oldValue_.get());
  }
}

void OVTextEntry::show(NSTextField& field, CFStringRef text, CFIndex caret) {
  // Text equal to the shown one is not set again: replacing it by its equal
  // would change nothing the user can see.
  if (!CFEqual(text, field.stringValue())) {
    field.setStringValue(text);
  }
  send(textObj, &NSText::setSelectedRange, CFRangeMake(caret, 0));
}

void OVTextEntry::keepAccepted(NSTextField& field) {
  KeepCopy(oldValue_, field.stringValue());
  if (ctrlTable != nullptr) {
    KeepCopy(ctrlTable->value, oldValue_.get());
  }
}

bool OVTextField::textShouldBeginEditing(NSText* editor) {
  beginEdit(*this, editor);
  return NSTextField::textShouldBeginEditing(editor);
}

bool OVTextField::textShouldEndEditing(NSText* editor) {
  restoreOldValue(*this);
  return NSTextField::textShouldEndEditing(editor);
}

void OVTextField::textDidChange(NSNotification*) { acceptChange(*this); }

bool OVSecureTextField::textShouldBeginEditing(NSText* editor) {
  beginEdit(*this, editor);
  return NSSecureTextField::textShouldBeginEditing(editor);
}

bool OVSecureTextField::textShouldEndEditing(NSText* editor) { return NSSecureTextField::textShouldEndEditing(editor); }

void OVSecureTextField::textDidChange(NSNotification*) { acceptChange(*this); }

OVTextFieldClasses OVTextFieldRegisterClasses(std::string_view suffix) {
  return OVTextFieldClasses{
      NSRegisterClass(
          NSClassMake<OVTextField>("OVTextField" + std::string(suffix), NSTextField::classObject(), kEntrySelectors)),
      NSRegisterClass(NSClassMake<OVSecureTextField>("OVSecureTextField" + std::string(suffix),
                                                     NSSecureTextField::classObject(), kEntrySelectors)),
  };
}

void OVTextFieldSetup(ControlTableEntry* table) {
  for (ControlTableEntry* row = table; row != nullptr && row->kind != kEndOfTable; ++row) {
    if (row->kind != kEditText || row->ppdKey == nullptr) {
      continue;
    }
    if (auto* entry = dynamic_cast<OVTextEntry*>(row->control)) {
      entry->setTable(row);
      entry->setMaxLength(static_cast<int16_t>(GetEditTextMaxLength(row->ppdKey)));
    }
  }
}

void OVTextFieldClassCheck(ControlTableEntry* table) {
  for (ControlTableEntry* row = table; row != nullptr && row->kind != kEndOfTable; ++row) {
    if (IsEditTextPassword(row->ppdKey) &&
        !send(row->control, &NSObject::isKindOfClass, NSSecureTextField::classObject())) {
      send(row->control, &NSView::setHidden, true);
    }
  }
}

CFIndex OVTextFieldCaretAfterChange(CFIndex caret, CFIndex measuredLength, CFIndex newLength) {
  return std::clamp<CFIndex>(caret - measuredLength + newLength, 0, std::max<CFIndex>(newLength, 0));
}
