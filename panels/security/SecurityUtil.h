// The secure print plug-in's alert class: class methods only.
#pragma once

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

class SecurityUtil final : public NSObject {
 public:
  static void showAlert(CFStringRef message);
  // The empty-entry message (+1) of the bundle with that identifier, or
  // null (see PanelCopyEmptyEntryMessage).
  static CFStringRef SecurityEmptyAlert(CFStringRef bundleIdentifier, CFStringRef actionkey, CFStringRef itemkey,
                                        Boolean LoadTiming);
};
