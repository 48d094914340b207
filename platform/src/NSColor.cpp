/*
 * Provides immutable colours of four components, with shared instances for white, black and gray,
 * and makes them usable as Core Foundation objects through equality, hash and description.
 * Equality and hash read the same four components and must change together.
 */
#include <functional>

#include "AppKitSupport.h"
#include "platform/AppKit/NSColor.h"

namespace {
[[maybe_unused]] const NSClass* const kRegistered = NSColor::classObject();

// A named colour is made once and never released.
const NSColor* sharedColor(double white) { return new NSColor(white, white, white, 1.0); }
}  // namespace

const NSClass* NSColor::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSColor>(
      "NSColor", NSClassFromString("NSObject"), {"redComponent", "greenComponent", "blueComponent", "alphaComponent"});
  return cls;
}

// Components are stored as given, without clamping to a range.
NSColor::NSColor(double red, double green, double blue, double alpha)
    : red_(red), green_(green), blue_(blue), alpha_(alpha) {
  setClass(classObject());
}

// Every call returns the same object, which callers do not own.
const NSColor* NSColor::whiteColor() {
  static const NSColor* const color = sharedColor(1.0);
  return color;
}

const NSColor* NSColor::blackColor() {
  static const NSColor* const color = sharedColor(0.0);
  return color;
}

const NSColor* NSColor::grayColor() {
  static const NSColor* const color = sharedColor(0.5);
  return color;
}

// The cast gives null for an object of another type, which makes the two unequal instead of
// failing.
bool NSColor::isEqual(const CFObject& other) const {
  const auto* color = dynamic_cast<const NSColor*>(&other);
  return color != nullptr && *this == *color;
}

CFHashCode NSColor::hash() const {
  CFHashCode code = 0;
  for (double component : {red_, green_, blue_, alpha_}) {
    // Multiplying by 31 makes the position count, so red and green swapped normally give another
    // hash. Equal components give equal hashes, as isEqual requires.
    code = code * 31 + std::hash<double>{}(component);
  }
  return code;
}

CFRef<CFStringRef> NSColor::description() const {
  // %g drops trailing zeros: gray reads "NSColor(0.5 0.5 0.5 1)".
  return CFRef<CFStringRef>::adopt(
      CFStringCreateWithFormat(CFSTR("NSColor(%g %g %g %g)"), red_, green_, blue_, alpha_));
}

// An exact comparison without tolerance: colours computed in different ways may differ in the last
// bit and be unequal.
bool operator==(const NSColor& a, const NSColor& b) {
  return a.redComponent() == b.redComponent() && a.greenComponent() == b.greenComponent() &&
         a.blueComponent() == b.blueComponent() && a.alphaComponent() == b.alphaComponent();
}
