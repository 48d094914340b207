/*
 * Passes reads and writes of print settings entries straight to the PMPrintSettings calls,
 * returning their status unchanged.
 */
#include "pdecore/PrintSettingsAccess.h"

// An entry counts as present only when the read succeeds and gives a value that is not null.
Boolean OVIsPrintSettingsItem(PMPrintSettings settings, CFStringRef key) {
  CFTypeRef value = nullptr;
  return PMPrintSettingsGetValue(settings, key, &value) == noErr && value != nullptr;
}

OSStatus OVPrintSettingsSetItem(PMPrintSettings settings, CFStringRef key, CFTypeRef value, Boolean locked) {
  return PMPrintSettingsSetValue(settings, key, value, locked);
}

OSStatus OVPrintSettingsGetCFDictionary(PMPrintSettings settings, CFStringRef key, CFTypeRef* value) {
  return PMPrintSettingsGetValue(settings, key, value);
}

// The value's type is not checked here; IsDocumentUseFitToPage tests for a CFNumber itself.
OSStatus OVPrintSettingsGetCFNumber(PMPrintSettings settings, CFStringRef key, CFTypeRef* value) {
  return PMPrintSettingsGetValue(settings, key, value);
}
