// The print session: the dialog's current printer and the data it keeps for
// the session.
#pragma once

#include <cups/ppd.h>

#include "platform/CoreFoundation.h"
#include "platform/PrintCore/PMObject.h"

// Session data key: a CFData whose first sizeof(ppd_file_t*) bytes hold the
// address of the PPD record the dialog opened for the current printer.
extern QX_PLATFORM_API const CFStringRef kPMPPDReference;

QX_PLATFORM_API OSStatus PMCreateSession(PMPrintSession* session);
// Makes printer (retained) the session's current printer.
QX_PLATFORM_API OSStatus PMSessionSetCurrentPMPrinter(PMPrintSession session, PMPrinter printer);
// The current printer, borrowed; kPMInvalidPrinter (and null) when there
// is none.
QX_PLATFORM_API OSStatus PMSessionGetCurrentPrinter(PMPrintSession session, PMPrinter* printer);
// Stores data (retained) under key, replacing what was there.
QX_PLATFORM_API OSStatus PMSessionSetDataInSession(PMPrintSession session, CFStringRef key, CFTypeRef data);
// The data under key, borrowed; kPMKeyNotFound (and null) when there is none.
QX_PLATFORM_API OSStatus PMSessionGetDataFromSession(PMPrintSession session, CFStringRef key, CFTypeRef* data);
// For the dialog host: stores ppd, which the host opened and keeps open for
// the session, as the kPMPPDReference data.
QX_PLATFORM_API OSStatus PMSessionSetPPDReference(PMPrintSession session, ppd_file_t* ppd);
