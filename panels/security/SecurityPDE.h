// The secure print panel: a pop-up of the PPD's print modes, a secure field
// for the four-digit key that the fourth mode asks for, and a check box that
// keeps duplicate held jobs. Printing is refused while the key field is
// enabled and the key is not complete.
#pragma once

#include <string_view>

#include "PanelSkeleton.h"
#include "platform/AppKit/NSButton.h"
#include "platform/AppKit/NSPopUpButton.h"
#include "platform/AppKit/NSTextField.h"

class SecurityPDE final : public PanelOf<SecurityPDE> {
 public:
  SecurityPDE();

  void ControlTable();
  bool connectOutlet(std::string_view name, NSObject* destination);
  void SecurityEnableControls();
  Boolean SecurityErrorCheck(Boolean LoadTiming);
  void SecurityAction(NSObject* sender) { runControlAction(sender); }

  NSPopUpButton* waitModePopUp() const { return waitModePopUp_; }
  NSTextField* securePasswordEditText() const { return securePasswordEditText_; }
  NSTextField* waitModeStaticText() const { return waitModeStaticText_; }
  NSTextField* secureTitleStaticText() const { return secureTitleStaticText_; }
  NSTextField* securePasswordStaticText() const { return securePasswordStaticText_; }
  NSButton* duplicateJobCheckBox() const { return duplicateJobCheckBox_; }

 private:
  NSPopUpButton* waitModePopUp_ = nullptr;
  NSTextField* securePasswordEditText_ = nullptr;
  NSTextField* waitModeStaticText_ = nullptr;
  NSTextField* secureTitleStaticText_ = nullptr;
  NSTextField* securePasswordStaticText_ = nullptr;
  NSButton* duplicateJobCheckBox_ = nullptr;
};

// What the skeleton runs the panel with.
extern const PanelDescription kSecurityPanel;
