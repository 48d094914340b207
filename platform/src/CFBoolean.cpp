// The two booleans.
#include "CFInternal.h"

using qx::cf::kBooleanTypeID;

namespace {

// The singletons are constant-initialised, so they exist before any static
// constructor of the process runs, and never destroyed, so they outlive
// every static destructor.
union Singleton {
  constexpr explicit Singleton(bool value) : boolean(value) {}
  ~Singleton() {}
  CFBoolean boolean;
};

constinit Singleton kTrue{true};
constinit Singleton kFalse{false};

}  // namespace

const CFBooleanRef kCFBooleanTrue = &kTrue.boolean;
const CFBooleanRef kCFBooleanFalse = &kFalse.boolean;

CFTypeID CFBoolean::typeID() const { return kBooleanTypeID; }

CFRef<CFStringRef> CFBoolean::description() const {
  return CFRef<CFStringRef>::retain(value_ ? CFSTR("true") : CFSTR("false"));
}

CFTypeID CFBooleanGetTypeID() { return kBooleanTypeID; }

Boolean CFBooleanGetValue(CFBooleanRef boolean) {
  return qx::cf::As<CFBoolean>(boolean, kBooleanTypeID) != nullptr && boolean->value();
}
