/*
 * Supplies the secure print panel's own parts to the shared skeleton, which reaches them through
 * kSecurityPanel. Outlets are connected by name first, then ControlTable builds the rows from
 * those pointers. The selected print mode decides whether the key field is enabled, and with it
 * whether a key is demanded. The error check runs in the skeleton, with the completeness test,
 * message and repair that the description names.
 */
#include "SecurityPDE.h"

#include "PlugInIdentity.h"
#include "SecurityTables.h"
#include "SecurityUtil.h"
#include "pdecore/Constants.h"
#include "pdecore/ControlBinding.h"
#include "pdecore/ControlData.h"
#include "pdecore/EditText.h"

namespace {

// The key, the one required entry, fails when it is empty or shorter than
// four digits.
bool KeyIsIncomplete(const ControlTableEntry& row) {
  // With the limit at 3, "123" has length 3 and fails, while "1234" has length 4 and passes. Only
  // the length is judged here; the numeric type and the maximum of 4 are set in
  // kSecurityKeyEditRow.
  return IsEmptyEditText(row.control) || GetLengthEditText(row.control) <= kSecurityShortKeyLength;
}

// At save time an incomplete key sends the print mode back to the PPD's
// default, when it has one.
void RestoreDefaultPrintMode(ControlTableEntry& printModeRow, const ControlTableEntry&, ppd_file_t* ppd) {
  // Without a default in the PPD the reference is empty and the row keeps its print mode. The
  // failing row goes unused, since the key is the only entry that can fail.
  if (CFRef<CFStringRef> mode = getDefaultValueFromPPD(ppd, kPPDKeywordPrintMode)) {
    printModeRow.value = std::move(mode);
  }
}

}  // namespace

// constinit has the description filled in before any code runs, so it is ready whenever a panel is
// constructed.
constinit const PanelDescription kSecurityPanel = {
    .classSuffix = kPlugInClassSuffix,
    .plugInClass = kPlugInClassName,
    .panelClass = "SecurityPDE",
    .alertClass = "SecurityUtil",
    .emptyAlertSelector = "SecurityEmptyAlert:actionkey:itemkey:LoadTiming:",
    .nibName = "SecurityPDE",
    .bundleIdentifier = kPlugInBundleIdentifier,
    .logPrefix = "[Security]",
    .actionSelector = "SecurityAction:",
    .ppdKeyTable = SetupPPDKeyTableSecurity,
    .ppdKeyCount = SetupPPDKeyCount(SetupPPDKeyTableSecurity),
    // -1 and -1: the key is stored with the plain coder.
    .passwordFirst = -1,
    .passwordSecond = -1,
    // The print mode alone: neither the key nor the duplicate-job choice.
    .summary = {.ppdKey = kPPDKeywordPrintMode, .rowsWhileOn = {}},
    .entryFails = KeyIsIncomplete,
    // The key's message is the save-time one at Print too, so its text
    // reads right at both.
    .emptyEntry = {.entryKey = kOVSettingsKeySecureKey,
                   .actionKey = kSecurityKeySecurePrint,
                   .itemKey = kSecurityKeySecurePass,
                   .saveTimeTextAtPrint = true,
                   .emptyAlert = SecurityUtil::SecurityEmptyAlert,
                   .showAlert = SecurityUtil::showAlert,
                   .builtInTexts = kSecurityBuiltInEmptyMessages},
    .repair = RestoreDefaultPrintMode,
    .buildTable = PanelMethod<&SecurityPDE::ControlTable>,
    .connectOutlet = PanelMethod<&SecurityPDE::connectOutlet>,
    .enableRule = PanelMethod<&SecurityPDE::SecurityEnableControls>,
    .errorCheck = PanelMethod<&SecurityPDE::SecurityErrorCheck>,
    .controlAction = PanelMethod<&SecurityPDE::SecurityAction>,
};

SecurityPDE::SecurityPDE() : PanelOf(kSecurityPanel) {}

// The names are matched exactly and have to be the nib's outlet names; an unknown one gives false
// and changes no member.
bool SecurityPDE::connectOutlet(std::string_view name, NSObject* destination) {
  if (name == "waitModePopUp") return Connect(waitModePopUp_, destination);
  if (name == "securePasswordEditText") return Connect(securePasswordEditText_, destination);
  if (name == "waitModeStaticText") return Connect(waitModeStaticText_, destination);
  if (name == "secureTitleStaticText") return Connect(secureTitleStaticText_, destination);
  if (name == "securePasswordStaticText") return Connect(securePasswordStaticText_, destination);
  if (name == "duplicateJobCheckBox") return Connect(duplicateJobCheckBox_, destination);
  return false;
}

void SecurityPDE::ControlTable() {
  constexpr auto key = &CFStringMakeConstant;
  // The pop-up and its label share one PPD keyword but need separate IDs, 400 and 450, because
  // si32RelatedWaitMode refers to the label by its ID. The key field and its two labels belong to
  // no PPD option and have no definition.
  const PDEControlDataDef definitions[] = {
      {.id = kSecurityPrintModeID,
       .control = waitModePopUp_,
       .kind = kPDEControlKindPopUp,
       .key = key(kPPDKeywordPrintMode)},
      {.id = kSecurityPrintModeLabelID,
       .control = waitModeStaticText_,
       .kind = kPDEControlKindStaticText,
       .key = key(kPPDKeywordPrintMode)},
      {.id = kSecurityDuplicateJobID,
       .control = duplicateJobCheckBox_,
       .kind = kPDEControlKindCheckBox,
       .key = key(kPPDKeywordDuplicateJob)},
  };
  setControlTable(std::unique_ptr<ControlTableEntry[]>(new ControlTableEntry[]{
                      // The controls are taken from the outlet members as they stand now, so
                      // connectOutlet has to have run for them. The end row closes the table and
                      // has to stay last.
                      ControlTableOptionRow(waitModePopUp_, kPopUp, kPPDKeywordPrintMode),
                      ControlTableEditTextRow(securePasswordEditText_, kOVSettingsKeySecureKey, kSecurityKeySecurePass),
                      ControlTableLabelRowWithColon(waitModeStaticText_, kPPDKeywordPrintMode),
                      ControlTableLabelRow(secureTitleStaticText_, kSecurityKeySecureTitle),
                      ControlTableLabelRowWithColon(securePasswordStaticText_, kSecurityKeySecurePass),
                      ControlTableOptionRow(duplicateJobCheckBox_, kCheckBox, kPPDKeywordDuplicateJob),
                      ControlTableEndRow(),
                  }),
                  definitions);
}

void SecurityPDE::SecurityEnableControls() {
  // The test goes by position, so it holds only while the pop-up lists the modes in the PPD's
  // order. Index 3 enables the key; 0 to 2 disable it, as does -1, which AppKit gives when nothing
  // is selected. The mode's own label and the duplicate-job check box do not depend on the key and
  // are left alone.
  bool keyed = send(waitModePopUp_, &NSPopUpButton::indexOfSelectedItem) == kSecurityKeyedModeIndex;
  send(securePasswordEditText_, &NSControl::setEnabled, keyed);
  PDEStaticTextSetEnabled(secureTitleStaticText_, keyed);
  PDEStaticTextSetEnabled(securePasswordStaticText_, keyed);
}

// The pop-up is passed because its mode decides whether a key is needed.
Boolean SecurityPDE::SecurityErrorCheck(Boolean LoadTiming) { return runErrorCheck(LoadTiming, waitModePopUp_); }
