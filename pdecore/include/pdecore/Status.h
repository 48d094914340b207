// The statuses the core's operations answer, in one list. Success is the
// printing system's noErr (0); the printing system's own statuses
// (platform/PrintCore.h) are passed on unchanged.
#pragma once

#include "platform/PrintCore.h"

// A missing argument, or an absent or wrongly typed value. Also what an
// operation that answers an index, ID or number answers for none.
inline constexpr OSStatus kOVNotFound = -1;
// A required argument is missing: the printing system's own status for it.
inline constexpr OSStatus kOVParamErr = kPMInvalidParameter;
// A paper name was asked for and none, or no string, came back.
inline constexpr OSStatus kOVNoPaperName = -30892;
