// Retain and release of the printing system's objects.
#include "PrintCoreObjects.h"
#include "platform/PrintCore/PMObject.h"

namespace {

// True for the objects the printing system makes; other values are not
// PMObjects.
bool IsPrintingObject(PMObject object) {
  switch (CFGetTypeID(object)) {
    case qx::pm::kPrintSessionTypeID:
    case qx::pm::kPrintSettingsTypeID:
    case qx::pm::kPageFormatTypeID:
    case qx::pm::kPrinterTypeID:
    case qx::pm::kPaperTypeID:
      return true;
    default:
      return false;
  }
}

}  // namespace

OSStatus PMRetain(PMObject object) {
  if (!IsPrintingObject(object)) {
    return kPMInvalidParameter;
  }
  CFRetain(object);
  return noErr;
}

OSStatus PMRelease(PMObject object) {
  if (!IsPrintingObject(object)) {
    return kPMInvalidParameter;
  }
  CFRelease(object);
  return noErr;
}
