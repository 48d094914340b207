// The edit text table: one row for every free-text entry of a panel, saying
// which characters it takes, how wide it may grow, whether it is a secret
// and whether it must be filled in; and the moving of an entry's text
// between the panel and the model dictionary, always in the encoded
// credential form.
//
// The table is data of the plug-in, not of the core. The core declares
// `myEditInfTable` and every module that links the core defines it once, at
// namespace scope, with the keys of its own panel and a closing all-zero
// row:
//
//   #include "pdecore/EditText.h"
//   const EditInfo myEditInfTable[] = {
//       {kOVSettingsKeyUserName, EditTextTypeAscii, 63, false, true},
//       {nullptr, EditTextTypeWideChar, 0, false, false},
//   };
//
// Rows are found by the identity of the key constant, not by its text: the
// control table rows and this table must use the very same constant (the
// inline constants of Constants.h have one address in a module). A string of
// equal text elsewhere in memory names no row.
#pragma once

#include <cstdint>

#include "platform/AppKit/NSControl.h"
#include "platform/CoreFoundation.h"
#include "pdecore/ControlTable.h"

// The input type of an entry: which characters it accepts. Any value other
// than 1 to 3 accepts every character, as EditTextTypeWideChar does.
enum EditTextType : int32_t {
  EditTextTypeWideChar = 0,      // every character
  EditTextTypeAscii = 1,         // space to tilde, except '"' and '+'
  EditTextTypeAlphaNumeric = 2,  // ASCII letters and digits
  EditTextTypeNumeric = 3,       // the digits 0 to 9; also saved and loaded in the number form
};

struct EditInfo {
  const char* ppdKey;  // the entry's print-settings key constant; null closes the table
  int32_t type;        // an EditTextType
  int32_t maxLength;   // greatest display width (a full-width character counts 2)
  bool isPassword;     // shown only in a secure text field
  bool isRequired;     // must not be empty while its field is enabled
};

// Defined by the module that links the core (see above).
extern const EditInfo myEditInfTable[];

// The number of rows before the closing all-zero row.
int GetEditInfoTableSize();

// The row's input type; EditTextTypeWideChar for a key without a row.
int GetEditTextType(const char* key);
// The row's maximum display width; 0 for a key without a row, so that a
// field with no row takes no text.
int GetEditTextMaxLength(const char* key);
// The row's flags; false for a key without a row, a null key included.
bool IsEditTextRequired(const char* key);
bool IsEditTextPassword(const char* key);

// Loading: the string stored under key in dictionary, decoded, into *out.
// Nothing happens (and *out stays) when out is null or the dictionary holds
// no string under key. When the stored text does not decode, *out becomes
// null and the caller keeps what it had.
//
// The text and number forms decode alike with OVCFStringDecode; the number
// form keeps the text as it is (leading zeros stay). The password form
// decodes with OVCFStringDecodeWithDecrypt(entry, first, second) unless
// first or second is -1, then with OVCFStringDecode.
void LoadEditText(CFDictionaryRef dictionary, CFStringRef key, CFRef<CFStringRef>* out);
void LoadEditTextNumber(CFDictionaryRef dictionary, CFStringRef key, CFRef<CFStringRef>* out);
void LoadEditTextPassword(CFDictionaryRef dictionary, CFStringRef key, int32_t first, int32_t second,
                          CFRef<CFStringRef>* out);

// Saving: value, encoded, stored under key in dictionary, replacing what
// was there. An empty or null value writes nothing, and so does a value the
// coder cannot encode (over 255 UTF-8 bytes): the dictionary keeps what it
// held for key, never a null entry. The forms choose the coders as loading
// does (OVCFStringEncode, OVCFStringEncodeWithEncrypt).
void SaveEditText(CFMutableDictionaryRef dictionary, CFStringRef key, CFStringRef value);
void SaveEditTextNumber(CFMutableDictionaryRef dictionary, CFStringRef key, CFStringRef value);
void SaveEditTextPassword(CFMutableDictionaryRef dictionary, CFStringRef key, int32_t first, int32_t second,
                          CFStringRef value);

// The form an edit-text row is loaded and saved in: a numeric row in the
// number form; otherwise a row whose control is a secure text field (by its
// class, whatever the row's isPassword says) in the password form; any
// other row in the text form. The secure key, numeric in a secure field,
// thus takes the number form and the plain coder.
enum class EditTextForm { kText, kNumber, kPassword };
EditTextForm GetEditTextForm(const ControlTableEntry* row);

// The pair a plug-in passes to the password form: -1 and -1 select the plain
// coders, any pair without -1 the keyed ones.
struct EditTextPasswordKeys {
  int32_t first;
  int32_t second;
};

// Loads or saves in the given form: the dispatch a panel runs with the form
// GetEditTextForm chose for a row (keys matter only to the password form).
void LoadEditTextWithForm(EditTextForm form, CFDictionaryRef dictionary, CFStringRef key, EditTextPasswordKeys keys,
                          CFRef<CFStringRef>* out);
void SaveEditTextWithForm(EditTextForm form, CFMutableDictionaryRef dictionary, CFStringRef key,
                          EditTextPasswordKeys keys, CFStringRef value);

// True when the control's string value is the empty string; false for null.
bool IsEmptyEditText(const NSControl* control);
// The length of the control's string value in UTF-16 units; 0 for null.
CFIndex GetLengthEditText(const NSControl* control);
