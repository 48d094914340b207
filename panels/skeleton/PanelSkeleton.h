// The skeleton both print-dialog panels are built on: creation in its fixed
// order, the refresh cycle that runs after every change, the model
// dictionary read and written, the summary, the control action, the common
// error check and destruction. Each panel derives from it (PanelOf) and
// holds only what differs: its PanelDescription (names, tables, checks and
// texts, and the panel's own methods the skeleton calls) and its outlets.
//
// The skeleton is compiled once, into a static library that both plug-in
// modules link; it knows nothing of either plug-in (its suffix and build
// settings stay with the plug-in), and each module keeps its own hidden
// copy, so nothing crosses between them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include <cups/ppd.h>

#include "PanelAlert.h"
#include "platform/AppKit/NSView.h"
#include "platform/CoreFoundation.h"
#include "platform/Foundation.h"
#include "platform/PrintCore.h"
#include "platform/PrintCore/PDEPlugIn.h"
#include "pdecore/ControlData.h"
#include "pdecore/ControlTable.h"
#include "pdecore/CoreContext.h"
#include "pdecore/CoreSession.h"

class PanelSkeleton;

// A panel's own method, as the skeleton calls it. The panels name these
// methods themselves (JobAccountEnableControls, SecurityErrorCheck, ...);
// PanelMethod<&Panel::method> gives one to the description.
using PanelStep = void (*)(PanelSkeleton& panel);
using PanelOutletConnection = bool (*)(PanelSkeleton& panel, std::string_view name, NSObject* destination);
using PanelErrorCheck = Boolean (*)(PanelSkeleton& panel, Boolean LoadTiming);
using PanelControlAction = void (*)(PanelSkeleton& panel, NSObject* sender);

template <class Method>
struct PanelMethodCall;

template <class Panel, class Result, class... Arguments>
struct PanelMethodCall<Result (Panel::*)(Arguments...)> {
  template <Result (Panel::*method)(Arguments...)>
  static Result call(PanelSkeleton& panel, Arguments... arguments) {
    return (static_cast<Panel&>(panel).*method)(arguments...);
  }
};

template <auto method>
inline constexpr auto PanelMethod = &PanelMethodCall<decltype(method)>::template call<method>;

// The error check's message for the panel's checked entry, made by the
// panel's alert class.
struct PanelEntryMessage {
  const char* entryKey;   // the ppdKey of the checked entry's row
  const char* actionKey;  // strings-table keys the message is made of
  const char* itemKey;
  bool saveTimeTextAtPrint;  // the save-time text at Print too
  // The alert class's empty-entry message (+1), or null.
  CFStringRef (*emptyAlert)(CFStringRef bundleIdentifier, CFStringRef actionkey, CFStringRef itemkey, bool LoadTiming);
  void (*showAlert)(CFStringRef message);  // the alert class's
  // Shown when the message cannot be made from the strings table, so that
  // the check still refuses the job in words, in the panel's language.
  std::span<const BuiltInText> builtInTexts;
};

// The summary's rows: the row whose ppdKey is ppdKey, then, while its
// control reads "True", the rows of rowsWhileOn.
struct PanelSummary {
  const char* ppdKey;
  std::span<const int32_t> rowsWhileOn;
};

// What differs between the panels. Each panel's methods are reached from
// here, so that the skeleton calls them by the names the panel gives them.
struct PanelDescription {
  // The classes the plug-in registers, each with the suffix.
  const char* classSuffix;         // kPlugInClassSuffix (PlugInIdentity.h)
  const char* plugInClass;         // kPlugInClassName: "JobAccountPDEPlugIn"
  const char* panelClass;          // "JobAccountPDE"
  const char* alertClass;          // "JobAccount"
  const char* emptyAlertSelector;  // "JobAccountEmptyAlert:actionkey:itemkey:LoadTiming:"

  // Its names.
  const char* nibName;           // "JobAccountPDE"
  const char* bundleIdentifier;  // also the panel kind
  const char* logPrefix;         // "[JobAccount]"
  const char* actionSelector;    // the control action the nib connects

  // Its tables.
  const SetupPPDKey* ppdKeyTable;
  int32_t ppdKeyCount;  // entries before the terminator, passed to the constraints
  int32_t passwordFirst;
  int32_t passwordSecond;
  PanelSummary summary;

  // Its error check's pieces: the test of a required entry whose control is
  // enabled, the message, and the save-time repair of the main row.
  bool (*entryFails)(const ControlTableEntry& row);
  PanelEntryMessage emptyEntry;
  void (*repair)(ControlTableEntry& mainRow, const ControlTableEntry& failingRow, ppd_file_t* ppd);

  // Its methods.
  PanelStep buildTable;                 // ControlTable: makes the rows with setControlTable
  PanelOutletConnection connectOutlet;  // every outlet of the nib but "pdeView"
  PanelStep enableRule;                 // run at the end of every refresh
  PanelErrorCheck errorCheck;           // run by shouldPrint and at save time
  PanelControlAction controlAction;     // what the action selector runs
};

class PanelSkeleton : public PDEPanel {
 public:
  explicit PanelSkeleton(const PanelDescription& description) : description_(description) {}
  ~PanelSkeleton() override { dealloc(); }

  // Creation in the fixed order; false (no panel) without a PPD.
  bool initWithCallback(PDEPluginCallback* callback, NSBundle* bundle);

  NSView* panelView() override;
  CFStringRef panelName() override;
  CFStringRef panelKind() override;
  CFRef<CFArrayRef> supportedPPDOptionKeys() override;
  CFRef<CFDictionaryRef> summaryInfo() override;
  void willShow() override;
  Boolean shouldHide() override;
  Boolean shouldPrint() override;
  Boolean saveValuesAndReturnError(NSError** error) override;
  Boolean restoreValuesAndReturnError(NSError** error) override;
  void PPDOptionKeyValueDidChange(CFStringRef option, CFStringRef choice) override;

  // The refresh cycle and its steps.
  void updateUI();
  void updatePaperSize(NSNotification* notification);
  void UpdateCST();
  void getPPDSettingsFromPrintSettings();
  void writePPDSettingsToPrintSettings();

  // One summary row: the localized title of the row's key and the display
  // form of its control, both or neither. Nothing for a row below 0.
  void summarySupport(int32_t row, CFMutableDictionaryRef summary, CFMutableArrayRef order);

  // The control action and the paper-change notification arrive here.
  bool performSelector(std::string_view selector, NSObject* argument) override;
  // "pdeView" is the skeleton's; every other outlet goes to the panel.
  bool setNibOutlet(std::string_view name, NSObject* destination) override;

 protected:
  // Connects one outlet in the panel's connectOutlet: false when the nib's
  // object is not of the outlet's class.
  template <class T>
  static bool Connect(T*& outlet, NSObject* destination) {
    outlet = dynamic_cast<T*>(destination);
    return outlet != nullptr;
  }

  // The body of every panel's ControlTable: takes the rows (ending in the
  // end row) in place of any left from before, binds them to the PPD, the
  // strings and the text fields, and makes the control data table.
  void setControlTable(std::unique_ptr<ControlTableEntry[]> rows, std::span<const PDEControlDataDef> definitions);
  // The common steps of the control action.
  void runControlAction(NSObject* sender);
  // The common shape of the error check, around the panel's main control.
  Boolean runErrorCheck(Boolean LoadTiming, NSControl* mainControl);

 private:
  // Destruction in the fixed order.
  void dealloc();
  void loadNib();
  // Writes the settings, lets the constraints judge them, reads them back.
  void judgeSettings();
  CFMutableDictionaryRef modelDictionary();
  // Shows every row's value; answers true when a control could not show
  // its row's and now shows something else.
  bool showRowValues();
  // Shows the row's value; answers true when the control could not show it
  // and now shows something else.
  bool showRowValue(ControlTableEntry& row);
  // Stores what the row's control shows as its value, in the model
  // dictionary and, for PPD options, as the PPD's mark.
  void takeShownValue(ControlTableEntry& row);
  void readRow(ControlTableEntry& row, CFDictionaryRef dictionary);
  void writeRow(const ControlTableEntry& row, CFMutableDictionaryRef dictionary);
  // The panel's control table (null until built) and the first row whose
  // ppdKey is ppdKey (-1 when none).
  ControlTableEntry* controlTable() const { return controlTable_.get(); }
  int32_t rowWithPPDKey(const char* ppdKey) const;
  // The rows of the description's summary, in order.
  void summaryRows(CFMutableDictionaryRef summary, CFMutableArrayRef order);
  // The checked entry's message (+1), or null when it cannot be made or the
  // row is not the checked entry.
  CFStringRef copyEmptyEntryMessage(const ControlTableEntry& row, Boolean LoadTiming) const;
  // Every text field lets go of its row and target before the rows go.
  void releaseFields();
  void log(const char* what) const;

  const PanelDescription& description_;

  CFRef<PDEPluginCallback*> pdePluginCallbackObject_;
  CFRef<CFStringRef> thePDEName_;
  ppd_file_t* ppd_ = nullptr;
  CFRef<NSBundle*> pluginBundle_;
  std::unique_ptr<ControlTableEntry[]> controlTable_;
  CFRef<NSView*> pdeView_;
  PDEControlDataTbl* mCTLtableRef_ = nullptr;
  PDECoreContext mCoreContext_;
  PDECoreSession mSession_;
  ppd_const_t* mPPDCstTable_ = nullptr;
  int32_t mPPDCstTableCount_ = 0;
  bool observing_ = false;
};

// A panel class on the skeleton, and the class it is registered as.
template <class Panel>
class PanelOf : public PanelSkeleton {
 public:
  static const NSClass* panelClass() { return registered_; }
  static void setPanelClass(const NSClass* cls) { registered_ = cls; }

 protected:
  using PanelSkeleton::PanelSkeleton;

 private:
  static inline const NSClass* registered_ = nullptr;
};
