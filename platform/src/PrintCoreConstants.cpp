// The printing system's names: session data keys, notifications and
// print-settings keys.
#include "platform/PrintCore.h"

const CFStringRef kPMPPDReference = CFSTR("kPMPPDReference");
const CFStringRef kPMPrintDestinationPaperDidChangeNotification = CFSTR("PMPrintDestinationPaperDidChangeNotification");
const CFStringRef kPMPageToPaperMappingTypeKey = CFSTR("com.apple.print.PageToPaperMappingType");
