/*
 * Gives views a value and a target with an action. The value is stored as text and integers are
 * converted on the way in and out, so the two forms cannot drift apart. Keys from a nib that are
 * not handled here go to NSView.
 */
#include "AppKitSupport.h"
#include "platform/AppKit/NSControl.h"

namespace {
[[maybe_unused]] const NSClass* const kRegistered = NSControl::classObject();
}  // namespace

const NSClass* NSControl::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSControl>(
      "NSControl", NSView::classObject(),
      {"setEnabled:", "isEnabled", "setTarget:", "target", "setAction:", "action", "sendAction:to:", "stringValue",
       "setStringValue:", "intValue", "setIntValue:"});
  return cls;
}

NSControl::NSControl() : value_(CFRef<CFStringRef>::retain(CFSTR(""))) { setClass(classObject()); }

// Returns false without sending when there is no action or no target; otherwise the result is that
// of performSelector. The control passes itself as the sender.
bool NSControl::sendAction(std::string_view action, NSObject* target) {
  if (action.empty() || target == nullptr) {
    return false;
  }
  return target->performSelector(action, this);
}

CFStringRef NSControl::stringValue() const { return value_.get(); }

void NSControl::setStringValue(CFStringRef value) { value_ = appkit::copyOrEmpty(value); }

// Parsed from the text at each call; no separate number is kept.
int NSControl::intValue() const { return appkit::leadingInteger(stringValue()); }

void NSControl::setIntValue(int value) {
  // The new string lives until the end of this statement, long enough for setStringValue to take
  // its text: 7 is stored as "7".
  setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(CFSTR("%d"), value)).get());
}

bool NSControl::setNibAttribute(std::string_view key, CFTypeRef value) {
  static constexpr appkit::NibAttribute<NSControl> kAttributes[] = {
      {"enabled", appkit::setNibFlag<NSControl, &NSControl::setEnabled>},
      {"stringValue", appkit::setNibString<NSControl, &NSControl::setStringValue>},
      {"intValue", appkit::setNibInteger<NSControl, int, &NSControl::setIntValue>},
  };
  if (std::optional<bool> taken = appkit::applyNibAttribute(*this, kAttributes, key, value)) {
    return *taken;
  }
  return NSView::setNibAttribute(key, value);
}

// Only connects the control; nothing is sent until sendAction is called.
bool NSControl::setNibAction(std::string_view selector, NSObject* target) {
  setAction(selector);
  setTarget(target);
  return true;
}
