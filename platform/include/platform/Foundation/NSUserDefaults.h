// The process's user defaults, and the interface style read from them.
#pragma once

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

class QX_PLATFORM_API NSUserDefaults : public NSObject {
 public:
  // The process's defaults, empty at start; the host and tests choose the
  // dark appearance through NSSetInterfaceStyleDark below.
  static NSUserDefaults* standardUserDefaults();

  CFTypeRef objectForKey(CFStringRef key) const;    // borrowed; null when absent
  CFStringRef stringForKey(CFStringRef key) const;  // null when absent or not a string
  // Stores value (retained); a null value removes the key.
  void setObject(CFTypeRef value, CFStringRef key);
  void removeObjectForKey(CFStringRef key);

 private:
  NSUserDefaults();
  CFRef<CFMutableDictionaryRef> values_;
};

// The interface style: the dark appearance is "AppleInterfaceStyle" reading
// exactly "Dark" in the standard user defaults; anything else, or nothing,
// is the light one. Every part that follows the appearance asks here.
inline constexpr const char* kNSAppleInterfaceStyleKey = "AppleInterfaceStyle";
inline constexpr const char* kNSAppleInterfaceStyleDark = "Dark";
QX_PLATFORM_API bool NSInterfaceStyleIsDark();
// Sets "Dark", or removes the setting for the light appearance.
QX_PLATFORM_API void NSSetInterfaceStyleDark(bool dark);
