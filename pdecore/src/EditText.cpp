/*
 * Looks up the rules of an edit field in myEditInfTable and carries field texts into and out of a
 * dictionary. The public load and save functions differ only in the coder they pass to Load and
 * Save, which hold the shared steps. Numbers travel as plain text does; passwords bring two
 * numbers for the keyed coder. GetEditTextForm picks a form for a row, and the WithForm functions
 * turn it into the matching call, so loading should use the form and numbers that saving used.
 */
#include "pdecore/EditText.h"

#include "platform/AppKit/NSTextField.h"
#include "pdecore/CoreUtilities.h"
#include "pdecore/CredentialStrings.h"

namespace {

// The row whose key is the very constant key points to; null for none.
const EditInfo* FindEditInfo(const char* key) {
  if (key == nullptr) {
    return nullptr;
  }
  for (const EditInfo* row = myEditInfTable; row->ppdKey != nullptr; ++row) {
    // Addresses are compared, not characters: a key with the same letters in another buffer finds
    // no row, and the callers then answer with their defaults.
    if (row->ppdKey == key) {
      return row;
    }
  }
  return nullptr;
}

// One -1 is enough: (-1, 7) and (7, -1) both take the plain coder. Loading and saving share this
// test, so the same pair leads to the same choice on both sides.
bool UsesPlainCoder(int32_t first, int32_t second) { return first == -1 || second == -1; }

using Decoder = CFRef<CFStringRef> (*)(CFStringRef encoded, int32_t first, int32_t second);
using Encoder = CFRef<CFStringRef> (*)(CFStringRef text, int32_t first, int32_t second);

CFRef<CFStringRef> PlainDecode(CFStringRef encoded, int32_t, int32_t) {
  return CFRef<CFStringRef>::adopt(OVCFStringDecode(encoded));
}

CFRef<CFStringRef> PasswordDecode(CFStringRef encoded, int32_t first, int32_t second) {
  if (UsesPlainCoder(first, second)) {
    return PlainDecode(encoded, first, second);
  }
  return CFRef<CFStringRef>::adopt(OVCFStringDecodeWithDecrypt(encoded, first, second));
}

CFRef<CFStringRef> PlainEncode(CFStringRef text, int32_t, int32_t) {
  return CFRef<CFStringRef>::adopt(OVCFStringEncode(text));
}

CFRef<CFStringRef> PasswordEncode(CFStringRef text, int32_t first, int32_t second) {
  if (UsesPlainCoder(first, second)) {
    return PlainEncode(text, first, second);
  }
  return CFRef<CFStringRef>::adopt(OVCFStringEncodeWithEncrypt(text, first, second));
}

// *out is left as it was when no string is stored under the key, so a caller can put a default
// there first. Once a string is found, the decoder's result replaces *out, even a null one.
void Load(CFDictionaryRef dictionary, CFStringRef key, CFRef<CFStringRef>* out, Decoder decode, int32_t first,
          int32_t second) {
  const auto* stored = static_cast<CFStringRef>(CFDictionaryGetValueWithType(dictionary, key, kOVValueTypeString));
  if (stored == nullptr || out == nullptr) {
    return;
  }
  *out = decode(stored, first, second);
}

void Save(CFMutableDictionaryRef dictionary, CFStringRef key, CFStringRef value, Encoder encode, int32_t first,
          int32_t second) {
  // "%@" of a null value would be the text "(null)": a missing value is no
  // text at all.
  if (value == nullptr || key == nullptr) {
    return;
  }
  CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(CFSTR("%@"), value));
  // Saving an empty text does not clear the entry: whatever the key held before stays.
  if (CFStringIsEmpty(text.get())) {
    return;
  }
  // A text the coder refuses leaves the earlier entry in place.
  CFRef<CFStringRef> encoded = encode(text.get(), first, second);
  if (encoded) {
    CFDictionarySetValue(dictionary, key, encoded.get());
  }
}

}  // namespace

int GetEditInfoTableSize() {
  int size = 0;
  // The row with a null key ends the table and is not counted; a table without it would be read
  // past its end.
  while (myEditInfTable[size].ppdKey != nullptr) {
    ++size;
  }
  return size;
}

int GetEditTextType(const char* key) {
  const EditInfo* row = FindEditInfo(key);
  // A null or unknown key counts as wide text, the type whose filter keeps every character.
  return row != nullptr ? row->type : EditTextTypeWideChar;
}

int GetEditTextMaxLength(const char* key) {
  const EditInfo* row = FindEditInfo(key);
  // The 0 for an unknown key is a real limit, not "no limit": EditTextFollowingRules then refuses
  // every text that is not empty.
  return row != nullptr ? row->maxLength : 0;
}

bool IsEditTextRequired(const char* key) {
  const EditInfo* row = FindEditInfo(key);
  return row != nullptr && row->isRequired;
}

bool IsEditTextPassword(const char* key) {
  const EditInfo* row = FindEditInfo(key);
  return row != nullptr && row->isPassword;
}

void LoadEditText(CFDictionaryRef dictionary, CFStringRef key, CFRef<CFStringRef>* out) {
  Load(dictionary, key, out, PlainDecode, -1, -1);
}

void LoadEditTextNumber(CFDictionaryRef dictionary, CFStringRef key, CFRef<CFStringRef>* out) {
  Load(dictionary, key, out, PlainDecode, -1, -1);
}

void LoadEditTextPassword(CFDictionaryRef dictionary, CFStringRef key, int32_t first, int32_t second,
                          CFRef<CFStringRef>* out) {
  Load(dictionary, key, out, PasswordDecode, first, second);
}

void SaveEditText(CFMutableDictionaryRef dictionary, CFStringRef key, CFStringRef value) {
  Save(dictionary, key, value, PlainEncode, -1, -1);
}

void SaveEditTextNumber(CFMutableDictionaryRef dictionary, CFStringRef key, CFStringRef value) {
  Save(dictionary, key, value, PlainEncode, -1, -1);
}

void SaveEditTextPassword(CFMutableDictionaryRef dictionary, CFStringRef key, int32_t first, int32_t second,
                          CFStringRef value) {
  Save(dictionary, key, value, PasswordEncode, first, second);
}

EditTextForm GetEditTextForm(const ControlTableEntry* row) {
  if (row == nullptr) {
    return EditTextForm::kText;
  }
  // The table's type is asked before the control's class, so a numeric row shown in a secure field
  // is still a number and goes through the plain coder.
  if (GetEditTextType(row->ppdKey) == EditTextTypeNumeric) {
    return EditTextForm::kNumber;
  }
  if (send(row->control, &NSObject::isKindOfClass, NSSecureTextField::classObject())) {
    return EditTextForm::kPassword;
  }
  return EditTextForm::kText;
}

void LoadEditTextWithForm(EditTextForm form, CFDictionaryRef dictionary, CFStringRef key, EditTextPasswordKeys keys,
                          CFRef<CFStringRef>* out) {
  switch (form) {
    case EditTextForm::kNumber:
      LoadEditTextNumber(dictionary, key, out);
      return;
    case EditTextForm::kPassword:
      LoadEditTextPassword(dictionary, key, keys.first, keys.second, out);
      return;
    case EditTextForm::kText:
      LoadEditText(dictionary, key, out);
      return;
  }
}

void SaveEditTextWithForm(EditTextForm form, CFMutableDictionaryRef dictionary, CFStringRef key,
                          EditTextPasswordKeys keys, CFStringRef value) {
  switch (form) {
    case EditTextForm::kNumber:
      SaveEditTextNumber(dictionary, key, value);
      return;
    case EditTextForm::kPassword:
      SaveEditTextPassword(dictionary, key, keys.first, keys.second, value);
      return;
    case EditTextForm::kText:
      SaveEditText(dictionary, key, value);
      return;
  }
}

// A null control is not reported as empty, although GetLengthEditText gives 0 for it.
bool IsEmptyEditText(const NSControl* control) {
  return control != nullptr && CFStringGetLength(control->stringValue()) == 0;
}

// Counts UTF-16 units, not columns: a wide character of one unit is 1 here but 2 in
// CFStringGetEastAsianWidth, the measure used against the maximum length.
CFIndex GetLengthEditText(const NSControl* control) {
  return control != nullptr ? CFStringGetLength(control->stringValue()) : 0;
}
