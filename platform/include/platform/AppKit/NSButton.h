// Buttons: check boxes above all, with their three states.
#pragma once

#include <string_view>

#include "platform/AppKit/NSControl.h"

inline constexpr int NSOffState = 0;
inline constexpr int NSOnState = 1;
inline constexpr int NSMixedState = -1;

// What a click does to a button's state.
enum NSButtonType : int {
  NSButtonTypeSwitch = 3,           // check box: toggles (and cycles through mixed when allowed)
  NSButtonTypeRadio = 4,            // radio button: turns on
  NSButtonTypeMomentaryPushIn = 7,  // push button: state unchanged
};

// A button with a title and a state: 1 on, 0 off, -1 mixed. A new button is
// a check box in the off state. Its integer value is its state.
class QX_PLATFORM_API NSButton : public NSControl {
 public:
  NSButton();

  // The registered class "NSButton".
  static const NSClass* classObject();

  void setButtonType(NSButtonType type) { type_ = type; }
  NSButtonType buttonType() const { return type_; }

  // Any positive value sets on, any negative one mixed.
  void setState(int state);
  int state() const { return state_; }
  // With mixed state allowed, a check box clicked while off goes to mixed
  // (on, off, mixed, on...); otherwise it toggles between on and off, and a
  // mixed one goes on.
  void setAllowsMixedState(bool allows) { allowsMixedState_ = allows; }
  bool allowsMixedState() const { return allowsMixedState_; }

  CFStringRef title() const { return title_.get(); }
  void setTitle(CFStringRef title);  // null shows ""

  int intValue() const override { return state(); }
  void setIntValue(int value) override { setState(value); }
  // The state as text ("1", "0", "-1"); setting it sets the state.
  CFStringRef stringValue() const override;
  void setStringValue(CFStringRef value) override;

  // What a click of the user does: changes the state as the type says, then
  // sends the action.
  virtual void performClick();

  // Nib attributes: "title" (string), "state" (integer), "allowsMixedState"
  // (boolean), "buttonType" ("checkbox", "radio" or "push"), then those of
  // NSControl.
  bool setNibAttribute(std::string_view key, CFTypeRef value) override;

 private:
  CFRef<CFStringRef> title_;
  NSButtonType type_ = NSButtonTypeSwitch;
  int state_ = NSOffState;
  bool allowsMixedState_ = false;
};
