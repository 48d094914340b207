// The module's one exported symbol: the bundle loader calls it once.
#include "SecurityClasses.h"
#include "platform/Foundation.h"

NS_BUNDLE_EXPORT int NSBundleRegisterClasses(NSBundle*) { return RegisterSecurityClasses() ? 0 : 1; }
