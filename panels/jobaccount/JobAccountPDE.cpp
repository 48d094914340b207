/*
 * Fills in the skeleton for job accounting: a check box row, two entry rows and their labels. The
 * check box governs the rest: its state enables the entries, decides whether they appear in the
 * summary, and is what the repair switches off when the user name is empty. The skeleton drives
 * all of this through the virtual hooks, after the nib has set the outlets.
 */
#include "JobAccountPDE.h"

#include <cstring>

#include "JobAccount.h"
#include "JobAccountTables.h"
#include "PlugInIdentity.h"
#include "pdecore/Constants.h"
#include "pdecore/ControlBinding.h"
#include "pdecore/ControlData.h"
#include "pdecore/ControlConstants.h"
#include "pdecore/EditText.h"

namespace {

// Null until setPanelClass is called, which must happen before the plug-in object creates a panel
// from panelClass().
const NSClass* gPanelClass = nullptr;

}  // namespace

JobAccountPDE::JobAccountPDE() : PanelSkeleton(kJobAccountPanel) {}

JobAccountPDE::~JobAccountPDE() { dealloc(); }

const NSClass* JobAccountPDE::panelClass() { return gPanelClass; }
void JobAccountPDE::setPanelClass(const NSClass* cls) { gPanelClass = cls; }

bool JobAccountPDE::setControlOutlet(std::string_view name, NSObject* destination) {
  if (name == "jobAccountCheckBox") return Connect(jobAccountCheckBox, destination);
  if (name == "userNameEditText") return Connect(userNameEditText, destination);
  if (name == "sectionNameEditText") return Connect(sectionNameEditText, destination);
  if (name == "userNameStaticText") return Connect(userNameStaticText, destination);
  if (name == "sectionNameStaticText") return Connect(sectionNameStaticText, destination);
  return false;
}

void JobAccountPDE::ControlTable() {
  constexpr auto key = &CFStringMakeConstant;
  JobAccountTable.reset();
  // The order matters: summaryRows reaches the two entry rows by the fixed indexes
  // kJobAccountRowUserName and kJobAccountRowSectionName, so moving a row means changing those
  // too.
  JobAccountTable.reset(new ControlTableEntry[]{
      ControlTableOptionRow(jobAccountCheckBox, kCheckBox, kPPDKeywordJobAccount),
      ControlTableEditTextRow(userNameEditText, kOVSettingsKeyUserName, kJobAccountKeyUserName),
      ControlTableEditTextRow(sectionNameEditText, kOVSettingsKeySectionName, kJobAccountKeySectionName),
      ControlTableLabelRowWithColon(userNameStaticText, kJobAccountKeyUserName),
      ControlTableLabelRowWithColon(sectionNameStaticText, kJobAccountKeySectionName),
      ControlTableEndRow(),
  });
  // Only the check box is a PPD option; the two entries live in the model dictionary alone and
  // need no definition.
  const PDEControlDataDef definitions[] = {
      {.id = kJobAccountCheckBoxID,
       .control = jobAccountCheckBox,
       .kind = kPDEControlKindCheckBox,
       .key = key(kPPDKeywordJobAccount)},
  };
  finishTable(definitions);
}

void JobAccountPDE::JobAccountEnableControls() {
  // This reads the control, not the row's value, so it gives the right answer only after the rows
  // have been shown.
  bool on = send(jobAccountCheckBox, &NSButton::state) == NSOnState;
  send(userNameEditText, &NSControl::setEnabled, on);
  send(sectionNameEditText, &NSControl::setEnabled, on);
  PDEStaticTextSetEnabled(userNameStaticText, on);
  PDEStaticTextSetEnabled(sectionNameStaticText, on);
}

Boolean JobAccountPDE::JobAccountErrorCheck(Boolean LoadTiming) {
  return runErrorCheck(LoadTiming, jobAccountCheckBox);
}

bool JobAccountPDE::entryFails(const ControlTableEntry& row) { return IsEmptyEditText(row.control); }

CFStringRef JobAccountPDE::copyEmptyEntryMessage(const ControlTableEntry& row, Boolean LoadTiming) {
  // Null makes runErrorCheck fall back on the built-in text.
  if (row.ppdKey != kOVSettingsKeyUserName) {
    return nullptr;
  }
  return JobAccount::JobAccountEmptyAlert(CFStringMakeConstant(kPlugInBundleIdentifier),
                                          CFStringMakeConstant(kPPDKeywordJobAccount),
                                          CFStringMakeConstant(kJobAccountKeyUserName), LoadTiming);
}

CFStringRef JobAccountPDE::builtInEmptyEntryMessage() const {
  return PanelBuiltInText(bundle(), kJobAccountBuiltInEmptyMessages);
}

// Switching accounting off resolves the failure: the next refresh disables the user name field,
// and a disabled entry is not tested.
void JobAccountPDE::repair(ControlTableEntry& mainRow, const ControlTableEntry& failingRow) {
  if (failingRow.ppdKey == kOVSettingsKeyUserName) {
    mainRow.value = CFRef<CFStringRef>::retain(CFStringMakeConstant(kCheckBoxValueOff));
  }
}

void JobAccountPDE::showAlert(CFStringRef message) { JobAccount::showAlert(message); }

void JobAccountPDE::JobAccountAction(NSObject* sender) { runControlAction(sender); }

void JobAccountPDE::summaryRows(CFMutableDictionaryRef summary, CFMutableArrayRef order) {
  ControlTableEntry* table = controlTableRows();
  for (int32_t row = 0; table[row].kind != kEndOfTable; ++row) {
    if (table[row].ppdKey == nullptr || std::strcmp(table[row].ppdKey, kPPDKeywordJobAccount) != 0) {
      continue;
    }
    summarySupport(row, summary, order);
    CFRef<CFStringRef> state = getPPDValueFromControl(&table[row]);
    // With accounting off the summary gets at most one line, with it on up to three.
    if (state && CFEqual(state.get(), CFStringMakeConstant(kCheckBoxValueOn))) {
      summarySupport(kJobAccountRowUserName, summary, order);
      summarySupport(kJobAccountRowSectionName, summary, order);
    }
  }
}
