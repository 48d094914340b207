// The skeleton both print-dialog panels are built on: creation in its fixed
// order, the refresh cycle that runs after every change, the model
// dictionary read and written, the summary, the control action, the common
// error check and destruction. Each panel derives from it and plugs in its
// rows, outlets, enable rule, entry test, messages and repair.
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

#include "platform/AppKit/NSView.h"
#include "platform/CoreFoundation.h"
#include "platform/Foundation.h"
#include "platform/PrintCore.h"
#include "platform/PrintCore/PDEPlugIn.h"
#include "pdecore/ControlData.h"
#include "pdecore/ControlTable.h"
#include "pdecore/CoreContext.h"
#include "pdecore/CoreSession.h"

// What differs between the panels as plain data.
struct PanelDescription {
  const char* nibName;           // "JobAccountPDE"
  const char* bundleIdentifier;  // also the panel kind
  const char* logPrefix;         // "[JobAccount]"
  const char* actionSelector;    // the control action the nib connects
  const SetupPPDKey* ppdKeyTable;
  int32_t ppdKeyCount;  // entries before the terminator, passed to the constraints
  int32_t passwordFirst;
  int32_t passwordSecond;
};

class PanelSkeleton : public PDEPanel {
 public:
  explicit PanelSkeleton(const PanelDescription& description) : description_(description) {}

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
  // form of its control, both or neither.
  void summarySupport(int32_t row, CFMutableDictionaryRef summary, CFMutableArrayRef order);

  // The control action and the paper-change notification arrive here.
  bool performSelector(std::string_view selector, NSObject* argument) override;
  // "pdeView" is the skeleton's; every other outlet goes to the panel.
  bool setNibOutlet(std::string_view name, NSObject* destination) override;

  // The panel's control table (null until built) and control data table.
  virtual ControlTableEntry* controlTableRows() = 0;
  PDEControlDataTbl* controlDataTable() const { return mCTLtableRef; }
  PDECoreSession* session() { return &mSession; }
  ppd_file_t* ppdFile() const { return ppd; }

 protected:
  // Hooks of each panel.
  // Frees an earlier table, builds the rows, then finishTable().
  virtual void ControlTable() = 0;
  virtual void enableRule() = 0;
  virtual Boolean errorCheck(Boolean LoadTiming) = 0;
  virtual void controlAction(NSObject* sender) = 0;
  virtual void summaryRows(CFMutableDictionaryRef summary, CFMutableArrayRef order) = 0;
  virtual bool setControlOutlet(std::string_view name, NSObject* destination) = 0;
  // Connects one outlet of setControlOutlet: false when the nib's object is
  // not of the outlet's class.
  template <class T>
  static bool Connect(T*& outlet, NSObject* destination) {
    outlet = dynamic_cast<T*>(destination);
    return outlet != nullptr;
  }
  virtual void freeControlTable() = 0;

  // The error check's pieces.
  // The row's entry is missing or incomplete (its control is enabled).
  virtual bool entryFails(const ControlTableEntry& row) = 0;
  // The message for a failing row (+1), or null when it cannot be made.
  virtual CFStringRef copyEmptyEntryMessage(const ControlTableEntry& row, Boolean LoadTiming) = 0;
  // The text shown when no message can be made for a failing row.
  virtual CFStringRef builtInEmptyEntryMessage() const = 0;
  // The save-time repair, changing the value of the main row.
  virtual void repair(ControlTableEntry& mainRow, const ControlTableEntry& failingRow) = 0;
  virtual void showAlert(CFStringRef message) = 0;

  // The common end of every panel's ControlTable: binds the rows to the
  // PPD, the strings and the text fields, and makes the control data table.
  void finishTable(std::span<const PDEControlDataDef> definitions);
  // The common steps of the control action.
  void runControlAction(NSObject* sender);
  // The common shape of the error check, around the panel's main control.
  Boolean runErrorCheck(Boolean LoadTiming, NSControl* mainControl);
  // Destruction in the fixed order; each panel's destructor calls it while
  // the panel's own fields still exist.
  void dealloc();

  NSBundle* bundle() const { return pluginBundle.get(); }
  const PanelDescription& panelDescription() const { return description_; }

 private:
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
  // Every text field lets go of its row and target before the rows go.
  void releaseFields();
  void log(const char* what) const;

  const PanelDescription& description_;

  CFRef<PDEPluginCallback*> pdePluginCallbackObject;
  CFRef<CFStringRef> thePDEName;
  ppd_file_t* ppd = nullptr;
  CFRef<NSBundle*> pluginBundle;
  CFRef<NSView*> pdeView;
  PDEControlDataTbl* mCTLtableRef = nullptr;
  PDECoreContext mCoreContext;
  PDECoreSession mSession;
  ppd_const_t* mPPDCstTable = nullptr;
  int32_t mPPDCstTableCount = 0;
  bool observing_ = false;
  bool deallocated_ = false;
};
