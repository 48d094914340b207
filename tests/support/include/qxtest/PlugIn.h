// A plug-in bundle loaded as the print dialog loads it.
#pragma once

#include <string>

#include "platform/PrintCore/PDEPlugIn.h"

namespace qxtest {

// The plug-in object of the bundle at path, made from its principal class
// and initialised with the bundle; null when it does not load or refuses
// the bundle.
CFRef<PDEPlugIn*> LoadPlugIn(const std::string& path);

}  // namespace qxtest
