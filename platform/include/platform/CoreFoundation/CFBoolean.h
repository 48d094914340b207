// The two boolean values.
#pragma once

#include "platform/CoreFoundation/CFObject.h"

// Wraps a bool as an immortal value; isEqual is not overridden, so equality is identity and
// another CFBoolean holding true would not equal kCFBooleanTrue.
class QX_PLATFORM_API CFBoolean final : public CFObject {
 public:
  // Being constexpr, it permits constant initialization, ahead of dynamic initializers.
  constexpr explicit CFBoolean(bool value) : CFObject(Immortal{}), value_(value) {}
  CFTypeID typeID() const override;
  CFRef<const CFString*> description() const override;
  bool value() const { return value_; }

 private:
  bool value_;
};

using CFBooleanRef = const CFBoolean*;

extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;
CFTypeID CFBooleanGetTypeID();
Boolean CFBooleanGetValue(CFBooleanRef boolean);
