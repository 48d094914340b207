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

}  // namespace

void OVTextEntry::setOldValue(CFStringRef value) { oldValue_ = Copy(value); }

void OVTextEntry::beginEdit(NSTextField& field, NSText* editor) {
  oldValue_ = Copy(field.stringValue());
  textObj = editor;
}

void OVTextEntry::acceptChange(NSTextField& field) {
  const CFRef<CFStringRef> typed = Copy(field.stringValue());
  CFRef<CFStringRef> normalized = stringConvertNormalize(typed.get());
  if (!normalized) {
    normalized = typed;
  }
  const CFIndex length = CFStringGetLength(normalized.get());
  const CFIndex caret = send(textObj, &NSText::selectedRange).location;

  if (CFStringGetEastAsianWidth(normalized.get()) > maxLen) {
    // Too wide: the whole change goes, the text and its row stay as they were.
    show(field, oldValue_.get(), OVTextFieldCaretAfterChange(caret, length, CFStringGetLength(oldValue_.get())));
    return;
  }
  if (length > 0) {
    const char* key = ctrlTable != nullptr ? ctrlTable->ppdKey : nullptr;
    CFRef<CFStringRef> kept = CheckUniCharString(CFStringGetCharactersPtr(normalized.get()), length, key);
    if (kept) {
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
  field.setStringValue(text);
  send(textObj, &NSText::setSelectedRange, CFRangeMake(caret, 0));
}

void OVTextEntry::keepAccepted(NSTextField& field) {
  oldValue_ = Copy(field.stringValue());
  if (ctrlTable != nullptr) {
    ctrlTable->value = Copy(oldValue_.get());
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
