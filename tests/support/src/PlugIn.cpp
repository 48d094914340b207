/*
 * Loads a bundle, instantiates its principal class and returns the object only once it has
 * accepted the bundle.
 */
#include "qxtest/PlugIn.h"

#include "platform/Foundation.h"
#include "platform/Runtime.h"
#include "qxtest/Strings.h"

namespace qxtest {

CFRef<PDEPlugIn*> LoadPlugIn(const std::string& path) {
  NSBundle* bundle = NSBundle::bundleWithPath(Str(path).get());
  if (bundle == nullptr) return {};
  auto made = CFRef<NSObject*>::adopt(NSCreateInstance(bundle->principalClass()));
  auto* plugIn = dynamic_cast<PDEPlugIn*>(made.get());
  // made drops its own reference on return, so the result has to retain another.
  return plugIn != nullptr && plugIn->initWithBundle(bundle) ? CFRef<PDEPlugIn*>::retain(plugIn) : CFRef<PDEPlugIn*>();
}

}  // namespace qxtest
