/*
 * Supplies the panel-specific steps that the shared skeleton runs for secure print. Outlets have
 * to be connected before ControlTable runs, because it copies the control pointers into the item
 * definitions, and a pointer set later would not reach them. The print mode pop-up drives the
 * rest: its selection switches the key entry on or off, it is passed to the error check, and its
 * PPD default is what a repair falls back to.
 */
#include "SecurityPDE.h"

#include <cstring>

#include "PlugInIdentity.h"
#include "SecurityTables.h"
#include "SecurityUtil.h"
#include "pdecore/Constants.h"
#include "pdecore/ControlBinding.h"
#include "pdecore/ControlData.h"
#include "pdecore/EditText.h"

namespace {

const NSClass* gPanelClass = nullptr;

}  // namespace

SecurityPDE::SecurityPDE() : PanelSkeleton(kSecurityPanel) {}

// Calls dealloc here because, once the base destructor runs, virtual calls no longer reach this
// class's overrides, such as freeControlTable.
SecurityPDE::~SecurityPDE() { dealloc(); }

const NSClass* SecurityPDE::panelClass() { return gPanelClass; }
void SecurityPDE::setPanelClass(const NSClass* cls) { gPanelClass = cls; }

bool SecurityPDE::setControlOutlet(std::string_view name, NSObject* destination) {
  if (name == "waitModePopUp") return Connect(waitModePopUp, destination);
  if (name == "securePasswordEditText") return Connect(securePasswordEditText, destination);
  if (name == "waitModeStaticText") return Connect(waitModeStaticText, destination);
  if (name == "secureTitleStaticText") return Connect(secureTitleStaticText, destination);
  if (name == "securePasswordStaticText") return Connect(securePasswordStaticText, destination);
  if (name == "duplicateJobCheckBox") return Connect(duplicateJobCheckBox_, destination);
  return false;
}

void SecurityPDE::ControlTable() {
  constexpr auto key = &CFStringMakeConstant;
  // Frees the old rows before the new ones are built. The new rows must keep the order of
  // SecurityRow, with the end row last, since loops stop there.
  SecurityTable.reset();
  SecurityTable.reset(new ControlTableEntry[]{
      ControlTableOptionRow(waitModePopUp, kPopUp, kPPDKeywordPrintMode),
      ControlTableEditTextRow(securePasswordEditText, kOVSettingsKeySecureKey, kSecurityKeySecurePass),
      ControlTableLabelRowWithColon(waitModeStaticText, kPPDKeywordPrintMode),
      ControlTableLabelRow(secureTitleStaticText, kSecurityKeySecureTitle),
      ControlTableLabelRowWithColon(securePasswordStaticText, kSecurityKeySecurePass),
      ControlTableOptionRow(duplicateJobCheckBox_, kCheckBox, kPPDKeywordDuplicateJob),
      ControlTableEndRow(),
  });
  // Only controls bound to a PPD option are listed; the key field and its labels have none.
  const PDEControlDataDef definitions[] = {
      {.id = kSecurityPrintModeID,
       .control = waitModePopUp,
       .kind = kPDEControlKindPopUp,
       .key = key(kPPDKeywordPrintMode)},
      {.id = kSecurityPrintModeLabelID,
       .control = waitModeStaticText,
       .kind = kPDEControlKindStaticText,
       .key = key(kPPDKeywordPrintMode)},
      {.id = kSecurityDuplicateJobID,
       .control = duplicateJobCheckBox_,
       .kind = kPDEControlKindCheckBox,
       .key = key(kPPDKeywordDuplicateJob)},
  };
  finishTable(definitions);
}

void SecurityPDE::SecurityEnableControls() {
  // Menu positions are choice indexes, so the fourth item gives 3 and enables the key; 0 to 2, or
  // -1 for no selection, disable it.
  bool keyed = send(waitModePopUp, &NSPopUpButton::indexOfSelectedItem) == kSecurityKeyedModeIndex;
  send(securePasswordEditText, &NSControl::setEnabled, keyed);
  PDEStaticTextSetEnabled(secureTitleStaticText, keyed);
  PDEStaticTextSetEnabled(securePasswordStaticText, keyed);
}

Boolean SecurityPDE::SecurityErrorCheck(Boolean LoadTiming) { return runErrorCheck(LoadTiming, waitModePopUp); }

bool SecurityPDE::entryFails(const ControlTableEntry& row) {
  // "123" has length 3 and fails, "1234" passes; the edit table's maximum of 4 sets the upper end.
  return IsEmptyEditText(row.control) || GetLengthEditText(row.control) <= kSecurityShortKeyLength;
}

// The key's message is the save-time one at Print too, so its text reads
// right at both.
CFStringRef SecurityPDE::copyEmptyEntryMessage(const ControlTableEntry& row, Boolean) {
  // Compares addresses, not characters, so the row must carry this very constant, as passed in
  // ControlTable.
  if (row.ppdKey != kOVSettingsKeySecureKey) {
    return nullptr;
  }
  return SecurityUtil::SecurityEmptyAlert(CFStringMakeConstant(kPlugInBundleIdentifier),
                                          CFStringMakeConstant(kSecurityKeySecurePrint),
                                          CFStringMakeConstant(kSecurityKeySecurePass), false);
}

CFStringRef SecurityPDE::builtInEmptyEntryMessage() const {
  return PanelBuiltInText(bundle(), kSecurityBuiltInEmptyMessages);
}

void SecurityPDE::repair(ControlTableEntry& mainRow, const ControlTableEntry&) {
  // Without a PPD default the row keeps its mode. Only the row's value changes here, not the
  // pop-up.
  CFRef<CFStringRef> mode = getDefaultValueFromPPD(ppdFile(), kPPDKeywordPrintMode);
  if (mode) {
    mainRow.value = std::move(mode);
  }
}

void SecurityPDE::showAlert(CFStringRef message) { SecurityUtil::showAlert(message); }

void SecurityPDE::SecurityAction(NSObject* sender) { runControlAction(sender); }

void SecurityPDE::summaryRows(CFMutableDictionaryRef summary, CFMutableArrayRef order) {
  ControlTableEntry* table = controlTableRows();
  for (int32_t row = 0; table[row].kind != kEndOfTable; ++row) {
    // The null test must come first, as strcmp cannot take null. The key's row does not match, so
    // the secret is not passed to the summary here.
    if (table[row].ppdKey != nullptr && std::strcmp(table[row].ppdKey, kPPDKeywordPrintMode) == 0) {
      summarySupport(row, summary, order);
    }
  }
}
