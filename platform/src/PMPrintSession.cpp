// The print session: the dialog's current printer and the data it keeps for
// the session, among which the PPD it opened.
#include "PrintCoreObjects.h"
#include "platform/PrintCore/PMPrintSession.h"

using qx::pm::As;
using qx::pm::PrintSession;

const CFStringRef kPMPPDReference = CFSTR("kPMPPDReference");

PrintSession::PrintSession() : data(CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable())) {}

OSStatus PMCreateSession(PMPrintSession* session) { return qx::pm::Make<PrintSession>(session); }

OSStatus PMSessionSetCurrentPMPrinter(PMPrintSession session, PMPrinter printer) {
  return qx::pm::Keep<qx::pm::Printer>(session, &PrintSession::currentPrinter, printer);
}

OSStatus PMSessionGetCurrentPrinter(PMPrintSession session, PMPrinter* printer) {
  return qx::pm::ReadPresent<PrintSession>(
      session, printer, [](const PrintSession& object) { return object.currentPrinter.get(); }, kPMInvalidPrinter);
}

OSStatus PMSessionSetDataInSession(PMPrintSession session, CFStringRef key, CFTypeRef data) {
  auto* object = As<PrintSession>(session);
  if (object == nullptr || key == nullptr || data == nullptr) {
    return kPMInvalidParameter;
  }
  CFDictionarySetValue(object->data.get(), key, data);
  return noErr;
}

OSStatus PMSessionGetDataFromSession(PMPrintSession session, CFStringRef key, CFTypeRef* data) {
  if (key == nullptr) {
    return kPMInvalidParameter;
  }
  return qx::pm::ReadPresent<PrintSession>(
      session, data, [key](const PrintSession& object) { return CFDictionaryGetValue(object.data.get(), key); },
      kPMKeyNotFound);
}

OSStatus PMSessionSetPPDReference(PMPrintSession session, ppd_file_t* ppd) {
  if (ppd == nullptr) {
    return kPMInvalidParameter;
  }
  // The address itself, in native byte order, is what readers take from
  // the data's first pointer-sized bytes.
  auto reference = CFRef<CFDataRef>::adopt(CFDataCreate(reinterpret_cast<const uint8_t*>(&ppd), sizeof ppd));
  return PMSessionSetDataInSession(session, kPMPPDReference, reference.get());
}
