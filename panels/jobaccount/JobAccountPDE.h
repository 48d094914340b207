// The job accounting panel: a check box that switches job accounting on and
// two fields for the user name and the section (department) name. Printing
// is refused while job accounting is on and the user name is empty.
#pragma once

#include <string_view>

#include "PanelSkeleton.h"
#include "platform/AppKit/NSButton.h"
#include "platform/AppKit/NSTextField.h"

class JobAccountPDE final : public PanelOf<JobAccountPDE> {
 public:
  JobAccountPDE();

  void ControlTable();
  bool connectOutlet(std::string_view name, NSObject* destination);
  void JobAccountEnableControls();
  Boolean JobAccountErrorCheck(Boolean LoadTiming);
  void JobAccountAction(NSObject* sender) { runControlAction(sender); }

  NSButton* jobAccountCheckBox() const { return jobAccountCheckBox_; }
  NSTextField* userNameEditText() const { return userNameEditText_; }
  NSTextField* sectionNameEditText() const { return sectionNameEditText_; }
  NSTextField* userNameStaticText() const { return userNameStaticText_; }
  NSTextField* sectionNameStaticText() const { return sectionNameStaticText_; }

 private:
  NSButton* jobAccountCheckBox_ = nullptr;
  NSTextField* userNameEditText_ = nullptr;
  NSTextField* sectionNameEditText_ = nullptr;
  NSTextField* userNameStaticText_ = nullptr;
  NSTextField* sectionNameStaticText_ = nullptr;
};

// What the skeleton runs the panel with.
extern const PanelDescription kJobAccountPanel;
