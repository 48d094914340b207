/*
 * Supplies the job accounting panel's own parts to the shared skeleton, which reaches them through
 * kJobAccountPanel. Outlets are connected by name first, then ControlTable builds the rows from
 * those pointers. The enable rule lets the check box govern both fields and their labels. The
 * error check runs in the skeleton, with the emptiness test, message and repair that the
 * description names.
 */
#include "JobAccountPDE.h"

#include "JobAccount.h"
#include "JobAccountTables.h"
#include "PlugInIdentity.h"
#include "pdecore/Constants.h"
#include "pdecore/ControlBinding.h"
#include "pdecore/ControlData.h"
#include "pdecore/ControlConstants.h"
#include "pdecore/EditText.h"

namespace {

// A required entry fails when it is empty; only the user name is required.
bool EntryIsEmpty(const ControlTableEntry& row) { return IsEmptyEditText(row.control); }

// At save time an empty user name switches job accounting off.
void SwitchJobAccountingOff(ControlTableEntry& checkBoxRow, const ControlTableEntry& failingRow, ppd_file_t*) {
  // The repair changes the check box's row, not the row that failed: the empty name stays empty,
  // and accounting goes off instead.
  if (failingRow.ppdKey == kOVSettingsKeyUserName) {
    checkBoxRow.value = CFRef<CFStringRef>::retain(CFStringMakeConstant(kCheckBoxValueOff));
  }
}

// While job accounting is on, the summary also lists the two names.
constexpr int32_t kNameRows[] = {kJobAccountRowUserName, kJobAccountRowSectionName};

}  // namespace

// constinit has the description filled in before any code runs, so it is ready whenever a panel is
// constructed. The selector strings have to agree with the method names they stand for.
constinit const PanelDescription kJobAccountPanel = {
    .classSuffix = kPlugInClassSuffix,
    .plugInClass = kPlugInClassName,
    .panelClass = "JobAccountPDE",
    .alertClass = "JobAccount",
    .emptyAlertSelector = "JobAccountEmptyAlert:actionkey:itemkey:LoadTiming:",
    .nibName = "JobAccountPDE",
    .bundleIdentifier = kPlugInBundleIdentifier,
    .logPrefix = "[JobAccount]",
    .actionSelector = "JobAccountAction:",
    .ppdKeyTable = SetupPPDKeyTableJobAccount,
    .ppdKeyCount = SetupPPDKeyCount(SetupPPDKeyTableJobAccount),
    // Only has to be a fixed pair without -1: the keyed coders it selects do
    // not read it.
    .passwordFirst = 210,
    .passwordSecond = 7,
    .summary = {.ppdKey = kPPDKeywordJobAccount, .rowsWhileOn = kNameRows},
    .entryFails = EntryIsEmpty,
    .emptyEntry = {.entryKey = kOVSettingsKeyUserName,
                   .actionKey = kPPDKeywordJobAccount,
                   .itemKey = kJobAccountKeyUserName,
                   .saveTimeTextAtPrint = false,
                   .emptyAlert = JobAccount::JobAccountEmptyAlert,
                   .showAlert = JobAccount::showAlert,
                   .builtInTexts = kJobAccountBuiltInEmptyMessages},
    .repair = SwitchJobAccountingOff,
    .buildTable = PanelMethod<&JobAccountPDE::ControlTable>,
    .connectOutlet = PanelMethod<&JobAccountPDE::connectOutlet>,
    .enableRule = PanelMethod<&JobAccountPDE::JobAccountEnableControls>,
    .errorCheck = PanelMethod<&JobAccountPDE::JobAccountErrorCheck>,
    .controlAction = PanelMethod<&JobAccountPDE::JobAccountAction>,
};

JobAccountPDE::JobAccountPDE() : PanelOf(kJobAccountPanel) {}

// The names are matched exactly and have to be the nib's outlet names; an unknown one gives false
// and changes no member.
bool JobAccountPDE::connectOutlet(std::string_view name, NSObject* destination) {
  if (name == "jobAccountCheckBox") return Connect(jobAccountCheckBox_, destination);
  if (name == "userNameEditText") return Connect(userNameEditText_, destination);
  if (name == "sectionNameEditText") return Connect(sectionNameEditText_, destination);
  if (name == "userNameStaticText") return Connect(userNameStaticText_, destination);
  if (name == "sectionNameStaticText") return Connect(sectionNameStaticText_, destination);
  return false;
}

void JobAccountPDE::ControlTable() {
  // Only the check box is a PPD option, so it alone has a definition. Its ID, 500, is the one
  // SetupPPDKeyTableJobAccount uses for the same keyword.
  const PDEControlDataDef definitions[] = {
      {.id = kJobAccountCheckBoxID,
       .control = jobAccountCheckBox_,
       .kind = kPDEControlKindCheckBox,
       .key = CFStringMakeConstant(kPPDKeywordJobAccount)},
  };
  setControlTable(
      std::unique_ptr<ControlTableEntry[]>(new ControlTableEntry[]{
          // The rows have to keep the order of JobAccountRow: check box 0, user name 1, section
          // name 2, then the labels 3 and 4 and the end row 5. kNameRows picks rows 1 and 2 by
          // these numbers, so a row inserted before them without changing the enum would put the
          // wrong entries in the summary.
          ControlTableOptionRow(jobAccountCheckBox_, kCheckBox, kPPDKeywordJobAccount),
          ControlTableEditTextRow(userNameEditText_, kOVSettingsKeyUserName, kJobAccountKeyUserName),
          ControlTableEditTextRow(sectionNameEditText_, kOVSettingsKeySectionName, kJobAccountKeySectionName),
          ControlTableLabelRowWithColon(userNameStaticText_, kJobAccountKeyUserName),
          ControlTableLabelRowWithColon(sectionNameStaticText_, kJobAccountKeySectionName),
          ControlTableEndRow(),
      }),
      definitions);
}

void JobAccountPDE::JobAccountEnableControls() {
  // Any state but NSOnState counts as off, the mixed state included. Switching off only disables
  // the fields; text already typed is not cleared here.
  bool on = send(jobAccountCheckBox_, &NSButton::state) == NSOnState;
  send(userNameEditText_, &NSControl::setEnabled, on);
  send(sectionNameEditText_, &NSControl::setEnabled, on);
  PDEStaticTextSetEnabled(userNameStaticText_, on);
  PDEStaticTextSetEnabled(sectionNameStaticText_, on);
}

Boolean JobAccountPDE::JobAccountErrorCheck(Boolean LoadTiming) {
  // The check box is passed because it is the control that decides whether a user name is needed.
  return runErrorCheck(LoadTiming, jobAccountCheckBox_);
}
