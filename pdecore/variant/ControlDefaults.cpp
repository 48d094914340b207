// setDefaults and the one build setting it depends on, the login-name key:
// compiled once per plug-in variant of the core (see pdecore/CMakeLists.txt),
// with PDECORE_LOGIN_NAME_KEY naming the constant of the key, or without it.
#include <cstring>

#include "platform/Foundation.h"
#include "pdecore/Constants.h"
#include "pdecore/ControlBinding.h"
#include "pdecore/ControlConstants.h"
#include "pdecore/EditTextRules.h"

namespace {

bool IsLoginNameRow(const ControlTableEntry& row) {
  const char* loginNameKey = PDECoreLoginNameKey();
  return loginNameKey != nullptr && row.ppdKey != nullptr && std::strcmp(row.ppdKey, loginNameKey) == 0;
}

// The login name as its entry takes it: held to the typing rules, as
// stored text is. A name they refuse (too wide for the entry, or with a
// character the entry does not take) gives the empty entry, which the
// panel's check then catches, rather than a name the entry cannot hold or
// one cut to another person's.
CFRef<CFStringRef> LoginNameDefault(const ControlTableEntry& row) {
  CFRef<CFStringRef> name = EditTextFollowingRules(row.ppdKey, NSUserName());
  return name ? name : CFRef<CFStringRef>::retain(CFSTR(""));
}

// The value of a row whose key is no PPD option (or the PPD lacks it).
CFRef<CFStringRef> FallbackDefault(const ControlTableEntry& row) {
  switch (row.kind) {
    case kEditText:
      return IsLoginNameRow(row) ? LoginNameDefault(row) : CFRef<CFStringRef>::retain(CFSTR(""));
    case kCheckBox:
      return CFRef<CFStringRef>::retain(CFStringMakeConstant(kCheckBoxValueOff));
    default:
      return nullptr;
  }
}

}  // namespace

#ifdef PDECORE_LOGIN_NAME_KEY
const char* PDECoreLoginNameKey() { return PDECORE_LOGIN_NAME_KEY; }
#else
const char* PDECoreLoginNameKey() { return nullptr; }
#endif

void setDefaults(ppd_file_t* ppd, ControlTableEntry* table) {
  if (table == nullptr) return;
  for (ControlTableEntry* row = table; row->kind != kEndOfTable; ++row) {
    CFRef<CFStringRef> value = getDefaultValueFromPPD(ppd, row->ppdKey);
    if (!value) value = FallbackDefault(*row);
    row->value = value;
    setPPDValueToControl(row, value.get());
  }
}
