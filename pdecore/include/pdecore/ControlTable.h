// The control table: one row per control of a panel's view, in the panel's
// own order, closed by a kEndOfTable row. Each row binds a control to a PPD
// option keyword or a print-settings key and holds the control's current
// value as a string (a PPD choice keyword, or the typed text).
#pragma once

#include <cstdint>

#include "platform/AppKit/NSControl.h"
#include "platform/CoreFoundation.h"

// What the control of a row is. Other values may stand in a row; the
// operations over the table pass them over.
enum ControlTableKind : int16_t {
  kEndOfTable = -1,
  kStaticText = 2,
  kPopUp = 3,
  kCheckBox = 4,
  kEditText = 6,
};

struct ControlTableEntry {
  NSControl* control = nullptr;  // the control of the panel's view; not owned
  int16_t kind = kEndOfTable;    // a ControlTableKind
  // PPD option keyword (check boxes, pop-ups) or print-settings key (edit
  // texts, also the key of the row in the edit text table); null for static
  // texts. A constant, not owned.
  const char* ppdKey = nullptr;
  // The row's name: localization key of its title, key of its summary title,
  // and for PPD-bound rows the option key compared with the dialog's. A
  // constant, not owned; may be null.
  CFStringRef key = nullptr;
  // The current value, owned by the row; null until a value is known.
  CFRef<CFStringRef> value;
  // Non-zero: the localized title of a static text is shown with ":" appended.
  intptr_t appendColon = 0;
};

// The rows a panel builds its table from, by what they bind.
// A check box or pop-up of a PPD option: the keyword is both the row's
// ppdKey and its key, so that the option changes the dialog reports reach
// the row, and it is also the title's strings-table key.
ControlTableEntry ControlTableOptionRow(NSControl* control, ControlTableKind kind, const char* keyword);
// An edit text stored under a print-settings key, titled by titleKey.
ControlTableEntry ControlTableEditTextRow(NSControl* control, const char* settingsKey, const char* titleKey);
// A static text titled by titleKey, as it is or with ":" appended.
ControlTableEntry ControlTableLabelRow(NSControl* control, const char* titleKey);
ControlTableEntry ControlTableLabelRowWithColon(NSControl* control, const char* titleKey);
// The closing kEndOfTable row.
ControlTableEntry ControlTableEndRow();

// The 0-based index of the first row before the kEndOfTable row whose
// control is control; -1 when table or control is null or no row has it.
int32_t searchTableIndex(const ControlTableEntry* table, const NSControl* control);

// A new array (+1) of the key of every row before the kEndOfTable row that
// is no static text and has a key, in table order: the PPD option keys the
// panel handles. Null for a null table or when the array cannot be made.
CFArrayRef CustomSupportedPPDOptionKeys(const ControlTableEntry* table);
