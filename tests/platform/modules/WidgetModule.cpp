// A plug-in module for the bundle tests. Built several times with a
// different QX_MODULE_SUFFIX and QX_MODULE_VALUE; everything but the entry
// is hidden.
#include "platform/Foundation.h"

#ifndef QX_MODULE_SUFFIX
#error "QX_MODULE_SUFFIX must name the module's class suffix"
#endif

// The same external name in every module built from this file: each module
// must call its own.
extern "C" int QXTestModuleValue() { return QX_MODULE_VALUE; }

namespace {

// Describes itself as "<class name>=<module value>", so a test can tell
// which module's code ran.
class Widget : public NSObject {
 public:
  CFRef<CFStringRef> description() const override {
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithFormat(CFSTR("%@=%d"), NSStringFromClass(getClass()), QXTestModuleValue()));
  }
};

}  // namespace

NS_BUNDLE_EXPORT int NSBundleRegisterClasses(NSBundle*) {
  const NSClass* widget =
      NSRegisterClass(NSClassMake<Widget>("Widget" QX_MODULE_SUFFIX, NSClassFromString("NSObject")));
  return widget != nullptr ? 0 : 1;
}
