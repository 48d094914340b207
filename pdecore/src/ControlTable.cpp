/*
 * Builds the rows of a control table and searches finished tables. A table has to close with the
 * row from ControlTableEndRow, since both searches stop only at its kind and take no length.
 */
#include "pdecore/ControlTable.h"

#include "pdecore/Status.h"

namespace {

ControlTableEntry Row(NSControl* control, ControlTableKind kind, const char* ppdKey, const char* key,
                      intptr_t appendColon) {
  ControlTableEntry row;
  row.control = control;
  row.kind = kind;
  row.ppdKey = ppdKey;
  // A null key has to stay null, because the title initializers test for it to skip the row.
  row.key = key != nullptr ? CFStringMakeConstant(key) : nullptr;
  row.appendColon = appendColon;
  return row;
}

}  // namespace

ControlTableEntry ControlTableOptionRow(NSControl* control, ControlTableKind kind, const char* keyword) {
  // The keyword serves twice, for finding the option in the PPD and for looking up the title.
  return Row(control, kind, keyword, keyword, 0);
}

ControlTableEntry ControlTableEditTextRow(NSControl* control, const char* settingsKey, const char* titleKey) {
  return Row(control, kEditText, settingsKey, titleKey, 0);
}

ControlTableEntry ControlTableLabelRow(NSControl* control, const char* titleKey) {
  return Row(control, kStaticText, nullptr, titleKey, 0);
}

ControlTableEntry ControlTableLabelRowWithColon(NSControl* control, const char* titleKey) {
  return Row(control, kStaticText, nullptr, titleKey, 1);
}

ControlTableEntry ControlTableEndRow() { return Row(nullptr, kEndOfTable, nullptr, nullptr, 0); }

int32_t searchTableIndex(const ControlTableEntry* table, const NSControl* control) {
  // Rows may hold a null control, so a null argument is refused before it can match one.
  if (table == nullptr || control == nullptr) return kOVNotFound;
  for (int32_t i = 0; table[i].kind != kEndOfTable; ++i)
    if (table[i].control == control) return i;
  return kOVNotFound;
}

// Labels are left out because their keys name titles, not options. The caller owns the returned
// array.
CFArrayRef CustomSupportedPPDOptionKeys(const ControlTableEntry* table) {
  if (table == nullptr) return nullptr;
  CFMutableArrayRef keys = CFArrayCreateMutable();
  if (keys == nullptr) return nullptr;
  for (const ControlTableEntry* row = table; row->kind != kEndOfTable; ++row)
    if (row->kind != kStaticText && row->key != nullptr) CFArrayAppendValue(keys, row->key);
  return keys;
}
