// Strings of the platform stand-in made from UTF-8 text.
#pragma once

#include <string_view>

#include "platform/CoreFoundation.h"

namespace qxtest {

// A new string from UTF-8 text, owned.
CFRef<CFStringRef> Str(std::string_view utf8);

}  // namespace qxtest
