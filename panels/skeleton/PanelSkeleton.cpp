#include "PanelSkeleton.h"

#include <cstring>

#include "PanelConstants.h"
#include "platform/AppKit/NSTextField.h"
#include "pdecore/Constants.h"
#include "pdecore/ControlBinding.h"
#include "pdecore/EditText.h"
#include "pdecore/EditTextRules.h"
#include "pdecore/OVTextField.h"
#include "pdecore/TicketStore.h"
#include "pdecore/UIConstraints.h"

namespace {

CFStringRef Constant(const char* text) { return CFStringMakeConstant(text); }

bool IsEnd(const ControlTableEntry& row) { return row.kind == kEndOfTable; }

// Rows that hold a value stored under a key of the model dictionary.
bool IsStoredRow(const ControlTableEntry& row) { return row.kind != kStaticText && row.ppdKey != nullptr; }

CFRef<CFStringRef> Copy(CFStringRef text) {
  return text != nullptr ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(text)) : CFRef<CFStringRef>();
}

}  // namespace

bool PanelSkeleton::initWithCallback(PDEPluginCallback* callback, NSBundle* bundle) {
  pdePluginCallbackObject = CFRef<PDEPluginCallback*>::retain(callback);
  ppd = send(callback, &PDEPluginCallback::ppdFile);
  pluginBundle = CFRef<NSBundle*>::retain(bundle);

  if (ppd != nullptr) {
    loadNib();
    ControlTable();
  }

  mSession.object = pdePluginCallbackObject.get();
  mSession.Context = &mCoreContext;
  mSession.Bundle = pluginBundle.get();
  PDECoreOnInitialize(&mSession);

  UIConstraintsPPDInitializeArgument(ppd, &mCoreContext.CstList);
  mPPDCstTable = CreateUIConstrainstPPDListForEveryUserPaneArgument(description_.ppdKeyTable, &mPPDCstTableCount,
                                                                    &mCoreContext.CstList);

  if (controlTableRows() == nullptr) {
    pdePluginCallbackObject.reset();
    pluginBundle.reset();
    mSession.object = nullptr;
    mSession.Bundle = nullptr;
    return false;
  }
  setDefaults(ppd, controlTableRows());
  NSNotificationCenter::defaultCenter()->addObserver(this, kSelectorUpdatePaperSize,
                                                     kPMPrintDestinationPaperDidChangeNotification, nullptr);
  observing_ = true;
  getPPDSettingsFromPrintSettings();
  updateUI();
  return true;
}

void PanelSkeleton::dealloc() {
  if (deallocated_) {
    return;
  }
  deallocated_ = true;
  pdePluginCallbackObject.reset();
  pluginBundle.reset();
  thePDEName.reset();
  mSession.object = nullptr;
  mSession.Bundle = nullptr;

  ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&mCoreContext.CstList);
  UIConstraintsPPDFinalize(&mCoreContext.CstList);
  mPPDCstTable = nullptr;

  if (controlTableRows() != nullptr) {
    releaseFields();
    freeControlTable();
  }
  if (observing_) {
    NSNotificationCenter::defaultCenter()->removeObserver(this, kPMPrintDestinationPaperDidChangeNotification);
    observing_ = false;
  }
  CTblRelease(&mCTLtableRef);
  pdeView.reset();
}

void PanelSkeleton::releaseFields() {
  for (ControlTableEntry* row = controlTableRows(); !IsEnd(*row); ++row) {
    if (row->control == nullptr) {
      continue;
    }
    row->control->setTarget(nullptr);
    if (row->kind != kEditText) {
      continue;
    }
    if (auto* field = dynamic_cast<NSTextField*>(row->control)) {
      field->abortEditing();
    }
    if (auto* entry = dynamic_cast<OVTextEntry*>(row->control)) {
      entry->setTable(nullptr);
    }
  }
}

void PanelSkeleton::loadNib() {
  if (pluginBundle) {
    pluginBundle->loadNibNamed(Constant(description_.nibName), this);
  }
}

void PanelSkeleton::finishTable(std::span<const PDEControlDataDef> definitions) {
  ControlTableEntry* table = controlTableRows();
  initializeUI(ppd, table, Constant(description_.bundleIdentifier));
  OVTextFieldSetup(table);
  OVTextFieldClassCheck(table);
  CTblCreate(&mCTLtableRef, definitions.data(), static_cast<int16_t>(definitions.size()), ppd);
}

bool PanelSkeleton::setNibOutlet(std::string_view name, NSObject* destination) {
  if (name == kOutletPanelView) {
    auto* view = dynamic_cast<NSView*>(destination);
    pdeView = CFRef<NSView*>::retain(view);
    return view != nullptr;
  }
  return setControlOutlet(name, destination);
}

bool PanelSkeleton::performSelector(std::string_view selector, NSObject* argument) {
  if (selector == description_.actionSelector) {
    controlAction(argument);
    return true;
  }
  if (selector == kSelectorUpdatePaperSize) {
    updatePaperSize(dynamic_cast<NSNotification*>(argument));
    return true;
  }
  return PDEPanel::performSelector(selector, argument);
}

NSView* PanelSkeleton::panelView() {
  if (!pdeView) {
    loadNib();
    if (controlTableRows() == nullptr) {
      ControlTable();
    }
  }
  return pdeView.get();
}

CFStringRef PanelSkeleton::panelName() {
  if (!thePDEName && pluginBundle) {
    thePDEName = Copy(pluginBundle->localizedStringForKey(Constant(kStringKeyPanelTitle), nullptr, nullptr));
  }
  return thePDEName.get();
}

CFStringRef PanelSkeleton::panelKind() { return Constant(description_.bundleIdentifier); }

CFRef<CFArrayRef> PanelSkeleton::supportedPPDOptionKeys() {
  return CFRef<CFArrayRef>::adopt(CustomSupportedPPDOptionKeys(controlTableRows()));
}

void PanelSkeleton::willShow() { updateUI(); }

void PanelSkeleton::updatePaperSize(NSNotification*) { updateUI(); }

Boolean PanelSkeleton::shouldHide() {
  if (ControlTableEntry* table = controlTableRows()) {
    for (ControlTableEntry* row = table; !IsEnd(*row); ++row) {
      auto* field = dynamic_cast<NSTextField*>(row->control);
      if (row->kind == kEditText && field != nullptr && field->isEnabled()) {
        field->abortEditing();
      }
    }
  }
  return true;
}

Boolean PanelSkeleton::shouldPrint() {
  updateUI();
  Boolean ok = errorCheck(true);
  if (ok) {
    PMPrintSettings settings = nullptr;
    OVGetPrintSettings(&mSession, &settings);
    ticketCopyToRoot(settings, OVGetPMPrintSession(&mSession));
  }
  return ok;
}

Boolean PanelSkeleton::saveValuesAndReturnError(NSError**) {
  updateUI();
  errorCheck(false);
  return true;
}

Boolean PanelSkeleton::restoreValuesAndReturnError(NSError**) {
  setDefaults(ppd, controlTableRows());
  if (controlTableRows() != nullptr) {
    getPPDSettingsFromPrintSettings();
  }
  updateUI();
  return true;
}

void PanelSkeleton::PPDOptionKeyValueDidChange(CFStringRef option, CFStringRef choice) {
  if (ControlTableEntry* table = controlTableRows()) {
    for (ControlTableEntry* row = table; !IsEnd(*row); ++row) {
      if (row->kind != kStaticText && row->key != nullptr && CFEqual(row->key, option)) {
        if (row->kind != kEditText) {
          row->value = Copy(choice);
        } else if (CFRef<CFStringRef> text = EditTextFollowingRules(row->ppdKey, choice)) {
          // Text given to an entry from outside keeps the typing rules, as
          // stored text does; refused text leaves the entry as it was.
          row->value = Copy(text.get());
        }
        break;
      }
    }
  }
  updateUI();
}

void PanelSkeleton::judgeSettings() {
  writePPDSettingsToPrintSettings();
  UpdateCST();
  getPPDSettingsFromPrintSettings();
}

void PanelSkeleton::updateUI() {
  judgeSettings();
  ControlTableEntry* table = controlTableRows();
  if (table == nullptr) {
    log(kLogUpdateUI);
    return;
  }
  if (showRowValues()) {
    // A value the control could not show was replaced by what it shows: a
    // new choice, which the constraints judge before it is written, as
    // they judge every other.
    judgeSettings();
    if (showRowValues()) {
      writePPDSettingsToPrintSettings();
    }
  }
  enableRule();
}

bool PanelSkeleton::showRowValues() {
  bool replaced = false;
  for (ControlTableEntry* row = controlTableRows(); !IsEnd(*row); ++row) {
    if (row->value) {
      replaced = showRowValue(*row) || replaced;
    }
  }
  return replaced;
}

bool PanelSkeleton::showRowValue(ControlTableEntry& row) {
  if (setPPDValueToControl(&row, row.value.get())) {
    takeShownValue(row);
    return true;
  }
  if (row.kind == kEditText) {
    row.value = Copy(getPPDValueFromControl(&row).get());
    if (auto* entry = dynamic_cast<OVTextEntry*>(row.control)) {
      entry->setOldValue(row.value.get());
    }
  }
  return false;
}

void PanelSkeleton::takeShownValue(ControlTableEntry& row) {
  row.value = Copy(getPPDValueFromControl(&row).get());
  if (!IsStoredRow(row)) {
    return;
  }
  if (PDEControlData* item = PDEControlDataGetByID(mCTLtableRef, CTblGetID(mCTLtableRef, row.control))) {
    UpdateTicketWithPDEControl(item, &mSession);
  }
  if (!row.value) {
    if (CFMutableDictionaryRef dictionary = modelDictionary()) {
      CFDictionaryRemoveValue(dictionary, Constant(row.ppdKey));
    }
  }
}

void PanelSkeleton::UpdateCST() {
  if (mPPDCstTable == nullptr) {
    return;
  }
  mEnableALL(mCTLtableRef);
  UpdateUIConstraintsPPDArgument(mPPDCstTable, mPPDCstTableCount, description_.ppdKeyTable, description_.ppdKeyCount,
                                 mCTLtableRef, &mSession);
}

CFMutableDictionaryRef PanelSkeleton::modelDictionary() {
  PMPrintSettings settings = nullptr;
  OVGetPrintSettings(&mSession, &settings);
  return ticketGetModelDictionary(settings, OVGetPMPrintSession(&mSession));
}

void PanelSkeleton::getPPDSettingsFromPrintSettings() {
  CFMutableDictionaryRef dictionary = modelDictionary();
  ControlTableEntry* table = controlTableRows();
  if (dictionary == nullptr || table == nullptr) {
    return;
  }
  for (ControlTableEntry* row = table; !IsEnd(*row); ++row) {
    if (IsStoredRow(*row)) {
      readRow(*row, dictionary);
    }
  }
}

void PanelSkeleton::readRow(ControlTableEntry& row, CFDictionaryRef dictionary) {
  CFStringRef name = Constant(row.ppdKey);
  CFTypeRef entry = CFDictionaryGetValue(dictionary, name);
  CFRef<CFStringRef> stored = CFRef<CFStringRef>::retain(static_cast<CFStringRef>(entry));
  if (entry != nullptr && CFGetTypeID(entry) != CFStringGetTypeID()) {
    return;
  }
  if (row.kind == kEditText && CFStringGetLength(stored.get()) != 0) {
    CFRef<CFStringRef> loaded;
    LoadEditTextWithForm(GetEditTextForm(&row), dictionary, name,
                         {description_.passwordFirst, description_.passwordSecond}, &loaded);
    if (loaded) {
      stored = std::move(loaded);
    }
    // Stored text is held to the rules typing is: text they refuse is no
    // value, and the row keeps the one it has.
    stored = EditTextFollowingRules(row.ppdKey, stored.get());
  }
  if (stored) {
    row.value = Copy(stored.get());
  }
}

void PanelSkeleton::writePPDSettingsToPrintSettings() {
  CFMutableDictionaryRef dictionary = modelDictionary();
  if (dictionary == nullptr) {
    return;
  }
  if (ControlTableEntry* table = controlTableRows()) {
    for (ControlTableEntry* row = table; !IsEnd(*row); ++row) {
      if (IsStoredRow(*row)) {
        writeRow(*row, dictionary);
      }
    }
  }
  CFDictionarySetValue(dictionary, Constant(kOVSettingsKeyLoginName), NSFullUserName());
}

void PanelSkeleton::writeRow(const ControlTableEntry& row, CFMutableDictionaryRef dictionary) {
  CFStringRef name = Constant(row.ppdKey);
  if (row.kind == kEditText && CFStringGetLength(row.value.get()) != 0) {
    SaveEditTextWithForm(GetEditTextForm(&row), dictionary, name,
                         {description_.passwordFirst, description_.passwordSecond}, row.value.get());
  } else if (row.value) {
    CFDictionarySetValue(dictionary, name, row.value.get());
  }
}

CFRef<CFDictionaryRef> PanelSkeleton::summaryInfo() {
  CFRef<CFMutableDictionaryRef> summary = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
  CFRef<CFMutableArrayRef> order = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable());
  if (controlTableRows() == nullptr) {
    log(kLogSummaryInfo);
    return CFRef<CFDictionaryRef>::retain(summary.get());
  }
  summaryRows(summary.get(), order.get());
  CFDictionarySetValue(summary.get(), kPDESummaryDisplayOrder, order.get());
  return CFRef<CFDictionaryRef>::retain(summary.get());
}

void PanelSkeleton::summarySupport(int32_t row, CFMutableDictionaryRef summary, CFMutableArrayRef order) {
  ControlTableEntry* table = controlTableRows();
  if (table == nullptr || row < 0 || !pluginBundle) {
    return;
  }
  ControlTableEntry& entry = table[row];
  CFStringRef title = pluginBundle->localizedStringForKey(entry.key, nullptr, nullptr);
  CFRef<CFStringRef> text = getLocalizeValueFromControl(&entry, ppd);
  if (title != nullptr && text) {
    CFArrayAppendValue(order, title);
    CFDictionarySetValue(summary, title, text.get());
  }
}

void PanelSkeleton::runControlAction(NSObject* sender) {
  auto* control = dynamic_cast<NSControl*>(sender);
  if (PDEControlData* item = PDEControlDataGetByID(mCTLtableRef, CTblGetID(mCTLtableRef, control))) {
    UpdateTicketWithPDEControl(item, &mSession);
  }
  ControlTableEntry* table = controlTableRows();
  if (table == nullptr) {
    log(kLogAction);
    return;
  }
  int32_t index = searchTableIndex(table, control);
  if (index >= 0 && table[index].kind != kStaticText) {
    table[index].value = Copy(getPPDValueFromControl(&table[index]).get());
  }
  updateUI();
}

Boolean PanelSkeleton::runErrorCheck(Boolean LoadTiming, NSControl* mainControl) {
  ControlTableEntry* table = controlTableRows();
  if (table == nullptr) {
    return true;
  }
  int32_t main = searchTableIndex(table, mainControl);
  CFRef<CFMutableStringRef> message = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable());
  bool failed = false;
  for (ControlTableEntry* row = table; !IsEnd(*row); ++row) {
    if (!IsEditTextRequired(row->ppdKey) || !send(row->control, &NSControl::isEnabled) || !entryFails(*row)) {
      continue;
    }
    failed = true;
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(copyEmptyEntryMessage(*row, LoadTiming));
    if (CFStringGetLength(text.get()) == 0) {
      // A failing entry refuses the job even when its message cannot be
      // made from the strings table.
      text = CFRef<CFStringRef>::retain(builtInEmptyEntryMessage());
    }
    if (!LoadTiming && main >= 0) {
      repair(table[main], *row);
    }
    CFStringAppend(message.get(), text.get());
    CFStringAppend(message.get(), CFSTR("\n"));
  }
  if (!failed) {
    return true;
  }
  showAlert(message.get());
  if (!LoadTiming) {
    updateUI();
  }
  return false;
}

void PanelSkeleton::log(const char* what) const { NSLog(CFSTR("%s%s"), description_.logPrefix, what); }
