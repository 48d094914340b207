// The job accounting panel: a check box that switches job accounting on and
// two fields for the user name and the section (department) name. Printing
// is refused while job accounting is on and the user name is empty.
#pragma once

#include <memory>
#include <string_view>

#include "PanelSkeleton.h"
#include "platform/AppKit/NSButton.h"
#include "platform/AppKit/NSTextField.h"

class JobAccountPDE final : public PanelSkeleton {
 public:
  JobAccountPDE();
  ~JobAccountPDE() override;

  // The registered (suffixed) class.
  static const NSClass* panelClass();
  static void setPanelClass(const NSClass* cls);

  ControlTableEntry* controlTableRows() override { return JobAccountTable.get(); }

  void JobAccountEnableControls();
  Boolean JobAccountErrorCheck(Boolean LoadTiming);
  void JobAccountAction(NSObject* sender);

  NSButton* checkBox() const { return jobAccountCheckBox; }
  NSTextField* userNameField() const { return userNameEditText; }
  NSTextField* sectionNameField() const { return sectionNameEditText; }
  NSTextField* userNameLabel() const { return userNameStaticText; }
  NSTextField* sectionNameLabel() const { return sectionNameStaticText; }

 protected:
  void ControlTable() override;
  void enableRule() override { JobAccountEnableControls(); }
  Boolean errorCheck(Boolean LoadTiming) override { return JobAccountErrorCheck(LoadTiming); }
  void controlAction(NSObject* sender) override { JobAccountAction(sender); }
  void summaryRows(CFMutableDictionaryRef summary, CFMutableArrayRef order) override;
  bool setControlOutlet(std::string_view name, NSObject* destination) override;
  void freeControlTable() override { JobAccountTable.reset(); }

  bool entryFails(const ControlTableEntry& row) override;
  CFStringRef copyEmptyEntryMessage(const ControlTableEntry& row, Boolean LoadTiming) override;
  CFStringRef builtInEmptyEntryMessage() const override;
  void repair(ControlTableEntry& mainRow, const ControlTableEntry& failingRow) override;
  void showAlert(CFStringRef message) override;

 private:
  std::unique_ptr<ControlTableEntry[]> JobAccountTable;
  NSButton* jobAccountCheckBox = nullptr;
  NSTextField* userNameEditText = nullptr;
  NSTextField* sectionNameEditText = nullptr;
  NSTextField* userNameStaticText = nullptr;
  NSTextField* sectionNameStaticText = nullptr;
};
