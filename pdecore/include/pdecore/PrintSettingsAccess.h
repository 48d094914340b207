// Thin typed accessors of the job's print settings; statuses are the
// printing system's.
#pragma once

#include "platform/CoreFoundation.h"
#include "platform/PrintCore.h"

// True when a value is stored under key.
Boolean OVIsPrintSettingsItem(PMPrintSettings settings, CFStringRef key);

// Stores value under key.
OSStatus OVPrintSettingsSetItem(PMPrintSettings settings, CFStringRef key, CFTypeRef value, Boolean locked);

// The value stored under key into *value, borrowed from the settings,
// whatever its type: the caller tests the type. The two names tell the type
// the caller goes on to expect.
OSStatus OVPrintSettingsGetCFDictionary(PMPrintSettings settings, CFStringRef key, CFTypeRef* value);
OSStatus OVPrintSettingsGetCFNumber(PMPrintSettings settings, CFStringRef key, CFTypeRef* value);
