// Cells: the entries of a matrix (the buttons of a radio group).
#pragma once

#include <string_view>

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

// A cell has a title, a state (1 on, 0 off, -1 mixed; any positive value
// sets on, any negative one mixed) and an enabled state. A new cell is
// enabled, off and titled "".
class QX_PLATFORM_API NSCell : public NSObject {
 public:
  NSCell();

  // The registered class "NSCell".
  static const NSClass* classObject();

  CFStringRef title() const { return title_.get(); }
  void setTitle(CFStringRef title);  // null shows ""
  int state() const { return state_; }
  void setState(int state);
  int intValue() const { return state_; }
  void setIntValue(int value) { setState(value); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  // Nib attributes: "title" (string), "state" (integer), "enabled"
  // (boolean).
  bool setNibAttribute(std::string_view key, CFTypeRef value) override;

 private:
  CFRef<CFStringRef> title_;
  int state_ = 0;
  bool enabled_ = true;
};

// The cell of a radio group's buttons; the cell a matrix makes for new
// places.
class QX_PLATFORM_API NSButtonCell : public NSCell {
 public:
  NSButtonCell();

  // The registered class "NSButtonCell".
  static const NSClass* classObject();
};
