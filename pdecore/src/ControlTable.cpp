#include "pdecore/ControlTable.h"

int32_t searchTableIndex(const ControlTableEntry* table, const NSControl* control) {
  if (table == nullptr || control == nullptr) return -1;
  for (int32_t i = 0; table[i].kind != kEndOfTable; ++i)
    if (table[i].control == control) return i;
  return -1;
}

CFArrayRef CustomSupportedPPDOptionKeys(const ControlTableEntry* table) {
  if (table == nullptr) return nullptr;
  CFMutableArrayRef keys = CFArrayCreateMutable();
  if (keys == nullptr) return nullptr;
  for (const ControlTableEntry* row = table; row->kind != kEndOfTable; ++row)
    if (row->kind != kStaticText && row->key != nullptr) CFArrayAppendValue(keys, row->key);
  return keys;
}
