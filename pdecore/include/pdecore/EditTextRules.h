// Stored text held to the rules that typing into its field follows.
#pragma once

#include "platform/CoreFoundation.h"

// The text in Normalization Form C when every character of it passes the
// entry's input filter and its display width is within the entry's maximum
// length, as a paste into the field would leave it; null otherwise, and for
// null text. key is the entry's edit text table key constant.
CFRef<CFStringRef> EditTextFollowingRules(const char* key, CFStringRef text);
