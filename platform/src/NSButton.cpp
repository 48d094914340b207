/*
 * Keeps a button's title, type and state, and turns a click into a state change followed by an
 * action message. The state doubles as the control's string value, so reading or setting the text
 * reads or sets the state. Nib attributes go through the same setters as code does, and keys
 * unknown here pass on to NSControl.
 */
#include "AppKitSupport.h"
#include "platform/AppKit/NSButton.h"

namespace {
[[maybe_unused]] const NSClass* const kRegistered = NSButton::classObject();

struct ButtonTypeName {
  std::string_view name;
  NSButtonType type;
};

// The names nib descriptions use for button types; the match is exact and case-sensitive.
constexpr ButtonTypeName kButtonTypeNames[] = {
    {"checkbox", NSButtonTypeSwitch},
    {"radio", NSButtonTypeRadio},
    {"push", NSButtonTypeMomentaryPushIn},
};

// An unlisted name returns false and leaves the type as it was.
bool setNibButtonType(NSButton& button, CFTypeRef value) {
  const std::string name = CFStringToStdString(appkit::nibString(value));
  for (const ButtonTypeName& entry : kButtonTypeNames) {
    if (entry.name == name) {
      button.setButtonType(entry.type);
      return true;
    }
  }
  return false;
}

// The state a check box takes when clicked.
int nextSwitchState(int state, bool allowsMixedState) {
  // With mixed allowed the cycle is on, off, mixed, on; without it, on and off alternate. A button
  // left in the mixed state after mixed was disallowed goes to on.
  switch (state) {
    case NSOnState:
      return NSOffState;
    case NSOffState:
      return allowsMixedState ? NSMixedState : NSOnState;
    default:
      return NSOnState;
  }
}
}  // namespace

const NSClass* NSButton::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSButton>(
      "NSButton", NSControl::classObject(),
      {"state", "setState:", "title", "setTitle:", "setButtonType:", "setAllowsMixedState:", "allowsMixedState",
       "performClick:"});
  return cls;
}

NSButton::NSButton() : title_(appkit::copyOrEmpty(nullptr)) { setClass(classObject()); }

void NSButton::setState(int state) { state_ = appkit::normalizedState(state); }

void NSButton::setTitle(CFStringRef title) { title_ = appkit::copyOrEmpty(title); }

// Built from state_, not from the text NSControl stores.
CFStringRef NSButton::stringValue() const {
  switch (state_) {
    case NSOnState:
      return CFSTR("1");
    case NSMixedState:
      return CFSTR("-1");
    default:
      return CFSTR("0");
  }
}

// The integer passes through setState, so text input is normalised like any other state.
void NSButton::setStringValue(CFStringRef value) { setState(appkit::leadingInteger(value)); }

// The state changes before the action is sent, so the target sees the new one. A radio button only
// turns on here; turning off its siblings is not done by the button. Push buttons keep their
// state.
void NSButton::performClick() {
  if (type_ == NSButtonTypeSwitch) {
    state_ = nextSwitchState(state_, allowsMixedState_);
  } else if (type_ == NSButtonTypeRadio) {
    state_ = NSOnState;
  }
  sendAction(action(), target());
}

bool NSButton::setNibAttribute(std::string_view key, CFTypeRef value) {
  static constexpr appkit::NibAttribute<NSButton> kAttributes[] = {
      {"title", appkit::setNibString<NSButton, &NSButton::setTitle>},
      {"state", appkit::setNibInteger<NSButton, int, &NSButton::setState>},
      {"allowsMixedState", appkit::setNibFlag<NSButton, &NSButton::setAllowsMixedState>},
      {"buttonType", setNibButtonType},
  };
  // A filled result means the key was handled here, even if it holds false for a bad value. Only
  // an empty one goes on to the superclass.
  if (std::optional<bool> taken = appkit::applyNibAttribute(*this, kAttributes, key, value)) {
    return *taken;
  }
  return NSControl::setNibAttribute(key, value);
}
