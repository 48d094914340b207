// The process's user defaults, kept in memory.
#include "platform/Foundation/NSUserDefaults.h"

namespace {

const NSClass* UserDefaultsClass() {
  static const NSClass* const cls = NSRegisterClass(
      NSClass{"NSUserDefaults",
              NSClassFromString("NSObject"),
              nullptr,
              {"standardUserDefaults", "objectForKey:", "stringForKey:", "setObject:forKey:", "removeObjectForKey:"}});
  return cls;
}

// Registered when the library loads, so that the name is known before use.
[[maybe_unused]] const NSClass* const kRegistered = UserDefaultsClass();

}  // namespace

NSUserDefaults::NSUserDefaults() : values_(CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable())) {
  setClass(UserDefaultsClass());
}

NSUserDefaults* NSUserDefaults::standardUserDefaults() {
  static auto* defaults = new NSUserDefaults();
  return defaults;
}

CFTypeRef NSUserDefaults::objectForKey(CFStringRef key) const { return CFDictionaryGetValue(values_.get(), key); }

CFStringRef NSUserDefaults::stringForKey(CFStringRef key) const {
  CFTypeRef value = objectForKey(key);
  return CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}

void NSUserDefaults::setObject(CFTypeRef value, CFStringRef key) {
  if (value == nullptr) {
    removeObjectForKey(key);
    return;
  }
  if (CFGetTypeID(key) == CFStringGetTypeID()) {
    CFDictionarySetValue(values_.get(), key, value);
  }
}

void NSUserDefaults::removeObjectForKey(CFStringRef key) { CFDictionaryRemoveValue(values_.get(), key); }

bool NSInterfaceStyleIsDark() {
  CFStringRef style =
      NSUserDefaults::standardUserDefaults()->stringForKey(CFStringMakeConstant(kNSAppleInterfaceStyleKey));
  return style != nullptr && CFEqual(style, CFStringMakeConstant(kNSAppleInterfaceStyleDark));
}

void NSSetInterfaceStyleDark(bool dark) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  CFStringRef key = CFStringMakeConstant(kNSAppleInterfaceStyleKey);
  if (dark) {
    defaults->setObject(CFStringMakeConstant(kNSAppleInterfaceStyleDark), key);
  } else {
    defaults->removeObjectForKey(key);
  }
}
