// The open PPD of the job, borrowed from the print session, and the text
// encoding of its display strings. The print dialog opened the PPD and owns
// it; the core only reads it and marks choices in it.
#pragma once

#include <cups/ppd.h>

#include "platform/CoreFoundation.h"
#include "platform/PrintCore.h"
#include "pdecore/CoreSession.h"

// Borrows the PPD the dialog keeps in the print session's data under
// "kPMPPDReference". Stores it (or null) into *ppd when ppd is given and
// returns the printing system's status; a status of 0 does not promise a
// PPD, so callers test it for null too.
OSStatus GetPPDReference(PDECoreSession* session, ppd_file_t** ppd);

// Ends a borrowing. The PPD belongs to the dialog and stays open.
void FreePPDReference(ppd_file_t* ppd);

// The encoding of the PPD's display strings, by its LanguageEncoding
// compared exactly: "ISOLatin1" ISO Latin 1, "WindowsANSI" Windows Latin 1,
// "JIS83-RKSJ" Mac Japanese, "UTF-8" and "UTF8" UTF-8; Mac OS Roman when it
// is absent or anything else. Writes *encoding whenever encoding is given.
void GetCFStringEncodingFromPPD(ppd_file_t* ppd, CFStringEncoding* encoding);
