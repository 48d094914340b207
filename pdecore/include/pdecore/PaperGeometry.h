// The document's paper as the page format and the print settings describe
// it, and the PPD page size it stands for. The constraints engine asks for
// the job's "PageSize" here, since no panel stores one in the model
// dictionary.
//
// Every paper name these functions give is owned by the caller, whether it
// is a keyword of the PPD's page sizes or a display name made by the
// printing system: the caller never has to know which it was.
#pragma once

#include <cstdint>

#include "platform/CoreFoundation.h"
#include "platform/PrintCore.h"
#include "pdecore/CoreSession.h"
#include "pdecore/Status.h"

// The page-size keyword the job's paper stands for: the first PPD page size
// of the document paper's size; else the document's paper name when its size
// is within the PPD's custom-size limits; else the PPD's default page size.
// A document scaled to the destination paper takes the destination paper's
// keyword (matched by display text ignoring case), or its display name when
// no page size has that text. Null without a session record, when the
// document's paper name, rectangle or orientation cannot be had, or when
// nothing is left to answer with.
CFRef<CFStringRef> GetPaperNameByStandardTicketArgument(PDECoreSession* session);

// The display name of the document's paper into *name: 0; the page format's
// or printing system's status on failure; kOVNoPaperName when no name comes
// back.
OSStatus GetDocumentPaperName(PDECoreSession* session, CFRef<CFStringRef>* name);

// The document's whole paper before orientation (OVGetDocumentPaperRect).
OSStatus GetDocumentPaperRect(PDECoreSession* session, PMRect* rect);

// The document's orientation code, widened, into *orientation on success.
OSStatus GetDocumentOrientation(PDECoreSession* session, int32_t* orientation);

// True when the rectangle's width and height (each rounded to single
// precision) lie within the PPD's custom-size limits, the limits included.
// False without a PPD or a rectangle.
bool IsCustomPaperSizeWithinRange(PDECoreSession* session, const PMRect* rect);

// True when the print settings say the document is scaled to the
// destination paper ("com.apple.print.PageToPaperMappingType" is the number
// 2).
bool IsDocumentUseFitToPage(PDECoreSession* session);

// The display name of the destination paper into *name: 0; the status of
// the print settings or of OVPrintSettingsGetPaperName on failure;
// kOVNoPaperName when no name comes back.
OSStatus GetDestinationPaperName(PDECoreSession* session, CFRef<CFStringRef>* name);

// The display name of format's paper for the session's current printer into
// *name (cleared first). Without a format or a current printer there is no
// name and the result is 0; otherwise the printing system's status.
OSStatus OVPageFormatGetPaperName(PDECoreSession* session, PMPageFormat format, CFRef<CFStringRef>* name);

// The display name of the destination paper of settings for the session's
// current printer into *name. -50, leaving *name untouched, when settings or
// name is null; otherwise 0, with *name null when no paper name could be had.
OSStatus OVPrintSettingsGetPaperName(PDECoreSession* session, PMPrintSettings settings, CFRef<CFStringRef>* name);

// The document's whole paper before orientation: -1 without a session
// record, otherwise the status of PMGetUnadjustedPaperRect on the callback
// object's page format.
OSStatus OVGetDocumentPaperRect(PDECoreSession* session, PMRect* rect);

// The status of PMGetOrientation.
OSStatus OVPageFormatGetOrientation(PMPageFormat format, PMOrientation* orientation);
