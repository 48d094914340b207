// Controls: views the user acts on, which send an action to a target.
#pragma once

#include <string>
#include <string_view>

#include "platform/AppKit/NSView.h"

// A control is enabled or not, and when the user acts on it it sends its
// action (a selector such as "JobAccountAction:") to its target (not
// retained) through the target's performSelector, with the control as the
// argument. It has a value shown as text and as an integer; subclasses decide
// what the value is.
class QX_PLATFORM_API NSControl : public NSView {
 public:
  NSControl();

  // The registered class "NSControl".
  static const NSClass* classObject();

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // Whether the user can act on the control now: enabled and on screen.
  bool acceptsUserInput() const { return enabled_ && !isHiddenOrHasHiddenAncestor(); }

  void setTarget(NSObject* target) { target_ = target; }
  NSObject* target() const { return target_; }
  void setAction(std::string_view selector) { action_ = selector; }
  const std::string& action() const { return action_; }
  // Sends action to target with this control as the argument. False when
  // either is missing or the target does not handle the selector.
  bool sendAction(std::string_view action, NSObject* target);

  // The value as text, borrowed: valid until the value changes. Never null;
  // a control without a value shows "". Setting null shows "".
  virtual CFStringRef stringValue() const;
  virtual void setStringValue(CFStringRef value);
  // The value as an integer: by default the leading decimal number of the
  // text (0 when there is none).
  virtual int intValue() const;
  virtual void setIntValue(int value);

  // Nib attributes: "enabled" (boolean), "stringValue" (string), "intValue"
  // (integer), then those of NSView. The action connects selector and
  // target.
  bool setNibAttribute(std::string_view key, CFTypeRef value) override;
  bool setNibAction(std::string_view selector, NSObject* target) override;

 private:
  CFRef<CFStringRef> value_;
  NSObject* target_ = nullptr;
  std::string action_;
  bool enabled_ = true;
};
