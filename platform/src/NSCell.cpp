/*
 * Holds the title and state of a cell, the small element a matrix is made of, and registers the
 * classes for plain cells and button cells. Setters copy the title and normalise the state, and
 * nib attributes use those same setters before falling back to NSObject.
 */
#include "AppKitSupport.h"
#include "platform/AppKit/NSCell.h"

namespace {
[[maybe_unused]] const NSClass* const kCellRegistered = NSCell::classObject();
// The order of these two does not matter: registering NSButtonCell asks for its superclass first,
// which registers NSCell if needed.
[[maybe_unused]] const NSClass* const kButtonCellRegistered = NSButtonCell::classObject();
}  // namespace

const NSClass* NSCell::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSCell>(
      "NSCell", NSClassFromString("NSObject"),
      {"title", "setTitle:", "state", "setState:", "intValue", "setIntValue:", "isEnabled", "setEnabled:"});
  return cls;
}

NSCell::NSCell() : title_(appkit::copyOrEmpty(nullptr)) { setClass(classObject()); }

void NSCell::setTitle(CFStringRef title) { title_ = appkit::copyOrEmpty(title); }

void NSCell::setState(int state) { state_ = appkit::normalizedState(state); }

bool NSCell::setNibAttribute(std::string_view key, CFTypeRef value) {
  static constexpr appkit::NibAttribute<NSCell> kAttributes[] = {
      {"title", appkit::setNibString<NSCell, &NSCell::setTitle>},
      {"state", appkit::setNibInteger<NSCell, int, &NSCell::setState>},
      {"enabled", appkit::setNibFlag<NSCell, &NSCell::setEnabled>},
  };
  // False inside the optional is a rejected value and is returned as it is; it does not trigger
  // the fallback.
  if (std::optional<bool> taken = appkit::applyNibAttribute(*this, kAttributes, key, value)) {
    return *taken;
  }
  return NSObject::setNibAttribute(key, value);
}

const NSClass* NSButtonCell::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSButtonCell>("NSButtonCell", NSCell::classObject(), {});
  return cls;
}

// The NSCell constructor has already set its own class by now; this call replaces it, so it must
// come last.
NSButtonCell::NSButtonCell() { setClass(classObject()); }
