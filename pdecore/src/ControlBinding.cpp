/*
 * Moves PPD option values between a control table row and the control it points at.
 * setPPDValueToControl shows a stored value in the way the row's kind requires;
 * getPPDValueFromControl reads the stored form back, and getLocalizeValueFromControl reads the
 * form shown to the user. Pop-up items carry their choice keyword as represented object, so titles
 * can be translated without affecting what is stored. The setter returns true for failure, while
 * the getters answer a missing value with null.
 */
#include "pdecore/ControlBinding.h"

#include "platform/AppKit/NSButton.h"
#include "platform/AppKit/NSPopUpButton.h"
#include "platform/Foundation.h"
#include "pdecore/ControlConstants.h"

namespace {

// Takes a reference of its own on a borrowed string, to balance the release by the CFRef; results
// of Create functions are adopted instead.
CFRef<CFStringRef> Retained(CFStringRef string) { return CFRef<CFStringRef>::retain(string); }

// A control's text is borrowed until it changes: the caller gets a copy.
CFRef<CFStringRef> TextOf(const NSControl* control) {
  return CFRef<CFStringRef>::adopt(CFStringCreateCopy(control->stringValue()));
}

CFRef<CFStringRef> Constant(const char* text) { return Retained(CFStringMakeConstant(text)); }

const ppd_option_t* FindOption(ppd_file_t* ppd, const char* keyword) {
  return ppd != nullptr && keyword != nullptr ? ppdFindOption(ppd, keyword) : nullptr;
}

// Returns true when the value is neither the on nor the off keyword; the box then keeps its
// previous state.
bool ShowCheckBoxValue(NSButton* checkBox, CFStringRef value) {
  if (CFEqual(value, CFStringMakeConstant(kCheckBoxValueOn))) {
    checkBox->setState(NSOnState);
  } else if (CFEqual(value, CFStringMakeConstant(kCheckBoxValueOff))) {
    checkBox->setState(NSOffState);
  } else {
    NSLog(CFStringMakeConstant(kMsgCheckBoxValueError));
    return true;
  }
  return false;
}

bool ShowPopUpValue(NSPopUpButton* popUp, CFStringRef value) {
  // Searches by choice keyword, not by visible title. A negative index means no item carries the
  // keyword, and the selection stays as it was.
  const CFIndex index = popUp->indexOfItemWithRepresentedObject(value);
  if (index < 0) {
    NSLog(CFStringMakeConstant(kMsgPopUpIndexNotFound));
    return true;
  }
  popUp->selectItemAtIndex(index);
  return false;
}

CFRef<CFStringRef> CheckBoxValue(const NSButton* checkBox) {
  switch (checkBox->state()) {
    case NSOnState:
      return Constant(kCheckBoxValueOn);
    case NSOffState:
      return Constant(kCheckBoxValueOff);
    // A mixed box stands for neither keyword, so it yields null without the log line an unknown
    // state gets.
    case NSMixedState:
      return nullptr;
    default:
      NSLog(CFStringMakeConstant(kMsgCheckBoxStateError), checkBox->state());
      return nullptr;
  }
}

CFRef<CFStringRef> PopUpValue(const NSPopUpButton* popUp) {
  const NSMenuItem* item = popUp->selectedItem();
  CFTypeRef keyword = item != nullptr ? item->representedObject() : nullptr;
  // With nothing selected, or an item without a string keyword, there is no value to store.
  if (keyword == nullptr || CFGetTypeID(keyword) != CFStringGetTypeID()) return nullptr;
  return CFRef<CFStringRef>::adopt(CFStringCreateCopy(static_cast<CFStringRef>(keyword)));
}

// The display form of a check box: its option's translation of the stored
// value, else the fallback.
CFRef<CFStringRef> CheckBoxDisplay(const ControlTableEntry& row, const NSButton* checkBox, ppd_file_t* ppd) {
  const bool on = checkBox->state() == NSOnState;
  // Without this test a mixed box would be displayed as off.
  if (!on && checkBox->state() != NSOffState) return nullptr;
  CFRef<CFStringRef> text =
      getLocalizeValueFromPPD(ppd, row.ppdKey, CFStringMakeConstant(on ? kCheckBoxValueOn : kCheckBoxValueOff));
  return text ? text : Constant(on ? kCheckBoxDisplayOn : kCheckBoxDisplayOff);
}

}  // namespace

CFRef<CFStringRef> getDefaultValueFromPPD(ppd_file_t* ppd, const char* keyword) {
  const ppd_option_t* option = FindOption(ppd, keyword);
  if (option == nullptr) return nullptr;
  return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(option->defchoice, CFStringGetSystemEncoding()));
}

bool setPPDValueToControl(ControlTableEntry* row, CFStringRef value) {
  // A missing row, value or control counts as nothing to do, not as failure; so does a control
  // whose class does not fit the row's kind.
  if (row == nullptr || value == nullptr || row->control == nullptr) return false;
  switch (row->kind) {
    case kEditText:
      row->control->setStringValue(value);
      return false;
    case kCheckBox:
      if (auto* checkBox = dynamic_cast<NSButton*>(row->control)) return ShowCheckBoxValue(checkBox, value);
      return false;
    case kPopUp:
      if (auto* popUp = dynamic_cast<NSPopUpButton*>(row->control)) return ShowPopUpValue(popUp, value);
      return false;
    default:
      return false;
  }
}

CFRef<CFStringRef> getPPDValueFromControl(const ControlTableEntry* row) {
  if (row == nullptr || row->control == nullptr) return nullptr;
  switch (row->kind) {
    case kEditText:
      return TextOf(row->control);
    case kCheckBox:
      if (auto* checkBox = dynamic_cast<const NSButton*>(row->control)) return CheckBoxValue(checkBox);
      return nullptr;
    case kPopUp:
      if (auto* popUp = dynamic_cast<const NSPopUpButton*>(row->control)) return PopUpValue(popUp);
      return nullptr;
    default:
      return nullptr;
  }
}

// Walks the option's choices for the one whose keyword equals choice and returns its readable
// text: if "A4" is listed with the text "A4 Paper", asking for "A4" gives "A4 Paper". No match
// gives null, on which CheckBoxDisplay falls back to its constants.
CFRef<CFStringRef> getLocalizeValueFromPPD(ppd_file_t* ppd, const char* keyword, CFStringRef choice) {
  const ppd_option_t* option = FindOption(ppd, keyword);
  if (option == nullptr || choice == nullptr) return nullptr;
  for (int i = 0; i < option->num_choices; ++i) {
    const auto candidate =
        CFRef<CFStringRef>::adopt(CFStringCreateWithCString(option->choices[i].choice, kCFStringEncodingASCII));
    if (CFEqual(candidate.get(), choice))
      return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(option->choices[i].text, kCFStringEncodingUTF8));
  }
  return nullptr;
}

CFRef<CFStringRef> getLocalizeValueFromControl(const ControlTableEntry* row, ppd_file_t* ppd) {
  if (row == nullptr || row->control == nullptr) return nullptr;
  switch (row->kind) {
    case kEditText:
      return TextOf(row->control);
    case kCheckBox:
      if (auto* checkBox = dynamic_cast<const NSButton*>(row->control)) return CheckBoxDisplay(*row, checkBox, ppd);
      return nullptr;
    case kPopUp:
      // AddChoiceItem already took the title from the choice's PPD text, so the PPD is not
      // searched again.
      if (auto* popUp = dynamic_cast<const NSPopUpButton*>(row->control)) return Retained(popUp->titleOfSelectedItem());
      return nullptr;
    default:
      return nullptr;
  }
}
