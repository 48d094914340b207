// The names of the user running the process.
#pragma once

#include "platform/CoreFoundation.h"

// The short login name and the full name of the user running the process,
// from the password database (the full name is the first field of the GECOS
// entry, or the login name when that is empty). Borrowed; never null.
CFStringRef NSUserName();
CFStringRef NSFullUserName();
// Replaces the names for tests; null restores the one from the system.
void NSSetUserNamesForTesting(CFStringRef userName, CFStringRef fullName);
