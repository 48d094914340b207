// The printer: a print queue's identifier, its name and its papers.
#pragma once

#include <cups/ppd.h>

#include "platform/CoreFoundation.h"
#include "platform/PrintCore/PMObject.h"

// A printer (the dialog's view of a print queue) with no papers yet.
QX_PLATFORM_API OSStatus PMPrinterCreate(CFStringRef printerID, CFStringRef name, PMPrinter* printer);
// The queue's identifier; null for a null printer.
QX_PLATFORM_API CFStringRef PMPrinterGetID(PMPrinter printer);
QX_PLATFORM_API CFStringRef PMPrinterGetName(PMPrinter printer);
// The printer's papers (PMPaper elements) in the order they were made,
// borrowed.
QX_PLATFORM_API OSStatus PMPrinterGetPaperList(PMPrinter printer, CFArrayRef* papers);
// For the dialog host: adds one paper for every choice of ppd's "PageSize"
// option, in PPD order, identified by the choice keyword and named by its
// text, with the PPD's paper dimensions and imageable margins. Choices
// without a usable fixed size (the custom size, an imageable area outside
// the paper) are passed over; a PPD without page sizes adds nothing.
QX_PLATFORM_API OSStatus PMPrinterAddPapersFromPPD(PMPrinter printer, ppd_file_t* ppd);
