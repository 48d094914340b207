#include "PanelSkeleton.h"

#include <cstring>

#include "PanelConstants.h"
#include "platform/AppKit/NSTextField.h"
#include "pdecore/Constants.h"
#include "pdecore/ControlBinding.h"
#include "pdecore/ControlConstants.h"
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
  pdePluginCallbackObject_ = CFRef<PDEPluginCallback*>::retain(callback);
  ppd_ = send(callback, &PDEPluginCallback::ppdFile);
  pluginBundle_ = CFRef<NSBundle*>::retain(bundle);

  if (ppd_ != nullptr) {
    loadNib();
    description_.buildTable(*this);
  }

  mSession_.object = pdePluginCallbackObject_.get();
  mSession_.Context = &mCoreContext_;
  mSession_.Bundle = pluginBundle_.get();
  PDECoreOnInitialize(&mSession_);

  UIConstraintsPPDInitializeArgument(ppd_, &mCoreContext_.CstList);
  mPPDCstTable_ = CreateUIConstrainstPPDListForEveryUserPaneArgument(description_.ppdKeyTable, &mPPDCstTableCount_,
                                                                     &mCoreContext_.CstList);

  if (controlTable() == nullptr) {
    pdePluginCallbackObject_.reset();
    pluginBundle_.reset();
    mSession_.object = nullptr;
    mSession_.Bundle = nullptr;
    return false;
  }
  setDefaults(ppd_, controlTable());
  NSNotificationCenter::defaultCenter()->addObserver(this, kSelectorUpdatePaperSize,
                                                     kPMPrintDestinationPaperDidChangeNotification, nullptr);
  observing_ = true;
  getPPDSettingsFromPrintSettings();
  updateUI();
  return true;
}

void PanelSkeleton::dealloc() {
  pdePluginCallbackObject_.reset();
  pluginBundle_.reset();
  thePDEName_.reset();
  mSession_.object = nullptr;
  mSession_.Bundle = nullptr;

  ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&mCoreContext_.CstList);
  UIConstraintsPPDFinalize(&mCoreContext_.CstList);
  mPPDCstTable_ = nullptr;

  if (controlTable() != nullptr) {
    releaseFields();
    controlTable_.reset();
  }
  if (observing_) {
    NSNotificationCenter::defaultCenter()->removeObserver(this, kPMPrintDestinationPaperDidChangeNotification);
    observing_ = false;
  }
  CTblRelease(&mCTLtableRef_);
  pdeView_.reset();
}

void PanelSkeleton::releaseFields() {
  for (ControlTableEntry* row = controlTable(); !IsEnd(*row); ++row) {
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
  if (pluginBundle_) {
    pluginBundle_->loadNibNamed(Constant(description_.nibName), this);
  }
}

void PanelSkeleton::setControlTable(std::unique_ptr<ControlTableEntry[]> rows,
                                    std::span<const PDEControlDataDef> definitions) {
  controlTable_ = std::move(rows);
  ControlTableEntry* table = controlTable();
  initializeUI(ppd_, table, Constant(description_.bundleIdentifier));
  OVTextFieldSetup(table);
  OVTextFieldClassCheck(table);
  CTblCreate(&mCTLtableRef_, definitions.data(), static_cast<int16_t>(definitions.size()), ppd_);
}

bool PanelSkeleton::setNibOutlet(std::string_view name, NSObject* destination) {
  if (name == kOutletPanelView) {
    auto* view = dynamic_cast<NSView*>(destination);
    pdeView_ = CFRef<NSView*>::retain(view);
    return view != nullptr;
  }
  return description_.connectOutlet(*this, name, destination);
}

bool PanelSkeleton::performSelector(std::string_view selector, NSObject* argument) {
  if (selector == description_.actionSelector) {
    description_.controlAction(*this, argument);
    return true;
  }
  if (selector == kSelectorUpdatePaperSize) {
    updatePaperSize(dynamic_cast<NSNotification*>(argument));
    return true;
  }
  return PDEPanel::performSelector(selector, argument);
}

NSView* PanelSkeleton::panelView() {
  if (!pdeView_) {
    loadNib();
    if (controlTable() == nullptr) {
      description_.buildTable(*this);
    }
  }
  return pdeView_.get();
}

CFStringRef PanelSkeleton::panelName() {
  if (!thePDEName_ && pluginBundle_) {
    thePDEName_ = Copy(pluginBundle_->localizedStringForKey(Constant(kStringKeyPanelTitle), nullptr, nullptr));
  }
  return thePDEName_.get();
}

CFStringRef PanelSkeleton::panelKind() { return Constant(description_.bundleIdentifier); }

CFRef<CFArrayRef> PanelSkeleton::supportedPPDOptionKeys() {
  return CFRef<CFArrayRef>::adopt(CustomSupportedPPDOptionKeys(controlTable()));
}

void PanelSkeleton::willShow() { updateUI(); }

void PanelSkeleton::updatePaperSize(NSNotification*) { updateUI(); }

Boolean PanelSkeleton::shouldHide() {
  if (ControlTableEntry* table = controlTable()) {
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
  Boolean ok = description_.errorCheck(*this, true);
  if (ok) {
    PMPrintSettings settings = nullptr;
    OVGetPrintSettings(&mSession_, &settings);
    ticketCopyToRoot(settings, OVGetPMPrintSession(&mSession_));
  }
  return ok;
}

Boolean PanelSkeleton::saveValuesAndReturnError(NSError**) {
  updateUI();
  description_.errorCheck(*this, false);
  return true;
}

Boolean PanelSkeleton::restoreValuesAndReturnError(NSError**) {
  setDefaults(ppd_, controlTable());
  if (controlTable() != nullptr) {
    getPPDSettingsFromPrintSettings();
  }
  updateUI();
  return true;
}

void PanelSkeleton::PPDOptionKeyValueDidChange(CFStringRef option, CFStringRef choice) {
  if (ControlTableEntry* table = controlTable()) {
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
  ControlTableEntry* table = controlTable();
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
  description_.enableRule(*this);
}

bool PanelSkeleton::showRowValues() {
  bool replaced = false;
  for (ControlTableEntry* row = controlTable(); !IsEnd(*row); ++row) {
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
  if (PDEControlData* item = PDEControlDataGetByID(mCTLtableRef_, CTblGetID(mCTLtableRef_, row.control))) {
    UpdateTicketWithPDEControl(item, &mSession_);
  }
  if (!row.value) {
    if (CFMutableDictionaryRef dictionary = modelDictionary()) {
      CFDictionaryRemoveValue(dictionary, Constant(row.ppdKey));
    }
  }
}

void PanelSkeleton::UpdateCST() {
  if (mPPDCstTable_ == nullptr) {
    return;
  }
  mEnableALL(mCTLtableRef_);
  UpdateUIConstraintsPPDArgument(mPPDCstTable_, mPPDCstTableCount_, description_.ppdKeyTable, description_.ppdKeyCount,
                                 mCTLtableRef_, &mSession_);
}

CFMutableDictionaryRef PanelSkeleton::modelDictionary() {
  PMPrintSettings settings = nullptr;
  OVGetPrintSettings(&mSession_, &settings);
  return ticketGetModelDictionary(settings, OVGetPMPrintSession(&mSession_));
}

void PanelSkeleton::getPPDSettingsFromPrintSettings() {
  CFMutableDictionaryRef dictionary = modelDictionary();
  ControlTableEntry* table = controlTable();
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
  if (ControlTableEntry* table = controlTable()) {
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
  if (controlTable() == nullptr) {
    log(kLogSummaryInfo);
    return CFRef<CFDictionaryRef>::retain(summary.get());
  }
  summaryRows(summary.get(), order.get());
  CFDictionarySetValue(summary.get(), kPDESummaryDisplayOrder, order.get());
  return CFRef<CFDictionaryRef>::retain(summary.get());
}

void PanelSkeleton::summaryRows(CFMutableDictionaryRef summary, CFMutableArrayRef order) {
  const int32_t row = rowWithPPDKey(description_.summary.ppdKey);
  summarySupport(row, summary, order);
  if (row < 0 || description_.summary.rowsWhileOn.empty()) {
    return;
  }
  CFRef<CFStringRef> state = getPPDValueFromControl(&controlTable()[row]);
  if (state && CFEqual(state.get(), Constant(kCheckBoxValueOn))) {
    for (int32_t shown : description_.summary.rowsWhileOn) {
      summarySupport(shown, summary, order);
    }
  }
}

void PanelSkeleton::summarySupport(int32_t row, CFMutableDictionaryRef summary, CFMutableArrayRef order) {
  ControlTableEntry* table = controlTable();
  if (table == nullptr || row < 0 || !pluginBundle_) {
    return;
  }
  ControlTableEntry& entry = table[row];
  CFStringRef title = pluginBundle_->localizedStringForKey(entry.key, nullptr, nullptr);
  CFRef<CFStringRef> text = getLocalizeValueFromControl(&entry, ppd_);
  if (title != nullptr && text) {
    CFArrayAppendValue(order, title);
    CFDictionarySetValue(summary, title, text.get());
  }
}

void PanelSkeleton::runControlAction(NSObject* sender) {
  auto* control = dynamic_cast<NSControl*>(sender);
  if (PDEControlData* item = PDEControlDataGetByID(mCTLtableRef_, CTblGetID(mCTLtableRef_, control))) {
    UpdateTicketWithPDEControl(item, &mSession_);
  }
  ControlTableEntry* table = controlTable();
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
  ControlTableEntry* table = controlTable();
  if (table == nullptr) {
    return true;
  }
  int32_t main = searchTableIndex(table, mainControl);
  CFRef<CFMutableStringRef> message = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable());
  bool failed = false;
  for (ControlTableEntry* row = table; !IsEnd(*row); ++row) {
    if (!IsEditTextRequired(row->ppdKey) || !send(row->control, &NSControl::isEnabled) ||
        !description_.entryFails(*row)) {
      continue;
    }
    failed = true;
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(copyEmptyEntryMessage(*row, LoadTiming));
    if (CFStringGetLength(text.get()) == 0) {
      // A failing entry refuses the job even when its message cannot be
      // made from the strings table.
      text = CFRef<CFStringRef>::retain(PanelBuiltInText(pluginBundle_.get(), description_.emptyEntry.builtInTexts));
    }
    if (!LoadTiming && main >= 0) {
      description_.repair(table[main], *row, ppd_);
    }
    CFStringAppend(message.get(), text.get());
    CFStringAppend(message.get(), CFSTR("\n"));
  }
  if (!failed) {
    return true;
  }
  description_.emptyEntry.showAlert(message.get());
  if (!LoadTiming) {
    updateUI();
  }
  return false;
}

CFStringRef PanelSkeleton::copyEmptyEntryMessage(const ControlTableEntry& row, Boolean LoadTiming) const {
  const PanelEntryMessage& message = description_.emptyEntry;
  if (row.ppdKey == nullptr || std::strcmp(row.ppdKey, message.entryKey) != 0) {
    return nullptr;
  }
  return message.emptyAlert(Constant(description_.bundleIdentifier), Constant(message.actionKey),
                            Constant(message.itemKey), LoadTiming && !message.saveTimeTextAtPrint);
}

int32_t PanelSkeleton::rowWithPPDKey(const char* ppdKey) const {
  const ControlTableEntry* table = controlTable();
  for (int32_t row = 0; table != nullptr && !IsEnd(table[row]); ++row) {
    if (table[row].ppdKey != nullptr && std::strcmp(table[row].ppdKey, ppdKey) == 0) {
      return row;
    }
  }
  return -1;
}

void PanelSkeleton::log(const char* what) const { NSLog(CFSTR("%s%s"), description_.logPrefix, what); }
