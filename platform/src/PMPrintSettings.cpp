// The print settings: the job's values by key, shared by handle, and its
// destination paper.
#include <vector>

#include "PrintCoreObjects.h"
#include "platform/PrintCore/PMPrintSettings.h"

using qx::pm::As;
using qx::pm::PrintSettings;

const CFStringRef kPMPrintDestinationPaperDidChangeNotification = CFSTR("PMPrintDestinationPaperDidChangeNotification");
const CFStringRef kPMPageToPaperMappingTypeKey = CFSTR("com.apple.print.PageToPaperMappingType");

PrintSettings::PrintSettings(CFRef<CFMutableDictionaryRef> values, CFRef<CFMutableArrayRef> lockedKeys)
    : values(std::move(values)), lockedKeys(std::move(lockedKeys)) {}

CFRef<CFStringRef> PrintSettings::description() const {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(CFSTR("<PMPrintSettings %@>"), values.get()));
}

OSStatus PMCreatePrintSettings(PMPrintSettings* settings) {
  return qx::pm::Make<PrintSettings>(settings, CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable()),
                                     CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable()));
}

OSStatus PMPrintSettingsGetValue(PMPrintSettings settings, CFStringRef key, CFTypeRef* value) {
  if (key == nullptr) {
    return kPMInvalidParameter;
  }
  return qx::pm::ReadPresent<PrintSettings>(
      settings, value, [key](const PrintSettings& object) { return CFDictionaryGetValue(object.values.get(), key); },
      kPMKeyNotFound);
}

OSStatus PMPrintSettingsCopyKeys(PMPrintSettings settings, CFArrayRef* keys) {
  const auto* object = As<PrintSettings>(settings);
  if (object == nullptr || keys == nullptr) {
    return kPMInvalidParameter;
  }
  std::vector<CFTypeRef> list(static_cast<size_t>(CFDictionaryGetCount(object->values.get())));
  CFDictionaryGetKeysAndValues(object->values.get(), list.data(), nullptr);
  *keys = CFArrayCreate(list.data(), static_cast<CFIndex>(list.size()));
  return noErr;
}

OSStatus PMPrintSettingsSetValue(PMPrintSettings settings, CFStringRef key, CFTypeRef value, Boolean locked) {
  auto* object = As<PrintSettings>(settings);
  if (object == nullptr || CFGetTypeID(key) != CFStringGetTypeID()) {
    return kPMInvalidParameter;
  }
  if (CFArrayContainsValue(object->lockedKeys.get(), key)) {
    return kPMKeyLocked;
  }
  if (value == nullptr) {
    CFDictionaryRemoveValue(object->values.get(), key);
    return noErr;
  }
  CFDictionarySetValue(object->values.get(), key, value);
  if (locked) {
    CFArrayAppendValue(object->lockedKeys.get(), key);
  }
  return noErr;
}

OSStatus PMPrintSettingsGetDestinationPaper(PMPrintSettings settings, PMPaper* paper) {
  return qx::pm::ReadPresent<PrintSettings>(
      settings, paper, [](const PrintSettings& object) { return object.destinationPaper.get(); }, kPMInvalidPaper);
}

OSStatus PMPrintSettingsSetDestinationPaper(PMPrintSettings settings, PMPaper paper) {
  return qx::pm::Keep<qx::pm::Paper>(settings, &PrintSettings::destinationPaper, paper);
}
