#include "JobAccountPDE.h"

#include <cstring>

#include "JobAccount.h"
#include "JobAccountTables.h"
#include "LabelColour.h"
#include "pdecore/Constants.h"
#include "pdecore/ControlBinding.h"
#include "pdecore/ControlConstants.h"
#include "pdecore/EditText.h"

namespace {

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
  JobAccountTable.reset(new ControlTableEntry[]{
      {jobAccountCheckBox, kCheckBox, kPPDKeywordJobAccount, key(kJobAccountKeyCheckBox), {}, 0},
      {userNameEditText, kEditText, kOVSettingsKeyUserName, key(kJobAccountKeyUserName), {}, 0},
      {sectionNameEditText, kEditText, kOVSettingsKeySectionName, key(kJobAccountKeySectionName), {}, 0},
      {userNameStaticText, kStaticText, nullptr, key(kJobAccountKeyUserName), {}, 1},
      {sectionNameStaticText, kStaticText, nullptr, key(kJobAccountKeySectionName), {}, 1},
      {nullptr, kEndOfTable, nullptr, nullptr, {}, 0},
  });
  const PDEControlDataDef definitions[] = {
      {kJobAccountCheckBoxID, jobAccountCheckBox, kPDEControlKindCheckBox, key(kPPDKeywordJobAccount)},
  };
  finishTable(definitions, 1);
}

void JobAccountPDE::JobAccountEnableControls() {
  bool on = send(jobAccountCheckBox, &NSButton::state) == NSOnState;
  send(userNameEditText, &NSControl::setEnabled, on);
  send(sectionNameEditText, &NSControl::setEnabled, on);
  SetLabelColour(userNameStaticText, on);
  SetLabelColour(sectionNameStaticText, on);
}

Boolean JobAccountPDE::JobAccountErrorCheck(Boolean LoadTiming) {
  return runErrorCheck(LoadTiming, jobAccountCheckBox);
}

bool JobAccountPDE::entryFails(const ControlTableEntry& row) { return IsEmptyEditText(row.control); }

CFStringRef JobAccountPDE::copyEmptyEntryMessage(const ControlTableEntry& row, Boolean LoadTiming) {
  if (row.ppdKey != kOVSettingsKeyUserName) {
    return nullptr;
  }
  return JobAccount::JobAccountEmptyAlert(CFStringMakeConstant(kJobAccountBundleIdentifier),
                                          CFStringMakeConstant(kJobAccountKeyCheckBox),
                                          CFStringMakeConstant(kJobAccountKeyUserName), LoadTiming);
}

CFStringRef JobAccountPDE::builtInEmptyEntryMessage() const {
  return PanelBuiltInText(bundle(), kJobAccountBuiltInEmptyMessages);
}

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
    if (state && CFEqual(state.get(), CFStringMakeConstant(kCheckBoxValueOn))) {
      summarySupport(kJobAccountRowUserName, summary, order);
      summarySupport(kJobAccountRowSectionName, summary, order);
    }
  }
}
