// The module's one exported symbol: the bundle loader calls it once.
#include "JobAccountClasses.h"
#include "platform/Foundation.h"

NS_BUNDLE_EXPORT int NSBundleRegisterClasses(NSBundle*) { return RegisterJobAccountClasses() ? 0 : 1; }
