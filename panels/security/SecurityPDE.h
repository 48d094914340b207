// The secure print panel: a pop-up of the PPD's print modes, a secure field
// for the four-digit key that the fourth mode asks for, and a check box that
// keeps duplicate held jobs. Printing is refused while the key field is
// enabled and the key is not complete.
#pragma once

#include <memory>
#include <string_view>

#include "PanelSkeleton.h"
#include "platform/AppKit/NSButton.h"
#include "platform/AppKit/NSPopUpButton.h"
#include "platform/AppKit/NSTextField.h"

class SecurityPDE final : public PanelSkeleton {
 public:
  SecurityPDE();
  ~SecurityPDE() override;

  static const NSClass* panelClass();
  static void setPanelClass(const NSClass* cls);

  ControlTableEntry* controlTableRows() override { return SecurityTable.get(); }

  void SecurityEnableControls();
  Boolean SecurityErrorCheck(Boolean LoadTiming);
  void SecurityAction(NSObject* sender);

  NSPopUpButton* printModePopUp() const { return waitModePopUp; }
  NSTextField* keyField() const { return securePasswordEditText; }
  NSTextField* printModeLabel() const { return waitModeStaticText; }
  NSTextField* secureTitleLabel() const { return secureTitleStaticText; }
  NSTextField* keyLabel() const { return securePasswordStaticText; }
  NSButton* duplicateJobCheckBox() const { return duplicateJobCheckBox_; }

 protected:
  void ControlTable() override;
  void enableRule() override { SecurityEnableControls(); }
  Boolean errorCheck(Boolean LoadTiming) override { return SecurityErrorCheck(LoadTiming); }
  void controlAction(NSObject* sender) override { SecurityAction(sender); }
  void summaryRows(CFMutableDictionaryRef summary, CFMutableArrayRef order) override;
  bool setControlOutlet(std::string_view name, NSObject* destination) override;
  void freeControlTable() override { SecurityTable.reset(); }

  bool entryFails(const ControlTableEntry& row) override;
  CFStringRef copyEmptyEntryMessage(const ControlTableEntry& row, Boolean LoadTiming) override;
  CFStringRef builtInEmptyEntryMessage() const override;
  void repair(ControlTableEntry& mainRow, const ControlTableEntry& failingRow) override;
  void showAlert(CFStringRef message) override;

 private:
  std::unique_ptr<ControlTableEntry[]> SecurityTable;
  NSPopUpButton* waitModePopUp = nullptr;
  NSTextField* securePasswordEditText = nullptr;
  NSTextField* waitModeStaticText = nullptr;
  NSTextField* secureTitleStaticText = nullptr;
  NSTextField* securePasswordStaticText = nullptr;
  NSButton* duplicateJobCheckBox_ = nullptr;
};
