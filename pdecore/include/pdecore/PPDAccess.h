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

// The two ways the core marks a choice in the PPD, one for each writer of
// the job's choices. Both mark only a choice that is not marked yet
// (ppdIsMarked, then ppdMarkOption) and do nothing without a PPD or when the
// keyword or the choice key does not convert; they differ in how they
// convert the two:
//
//   PPDMarkChoiceASCII  UpdateTicketWithPPDOption, after the user's action:
//                       ASCII text of at most 254 characters each.
//   PPDMarkChoiceUTF8   PDECustomSetJobTicketWithArgument, after the
//                       constraints engine moved a control: UTF-8 of at
//                       most 40 bytes each, libcups' own limit for option
//                       keywords and choice names (PPD_MAX_NAME), and
//                       neither empty.
//
// libcups holds only ASCII keywords and choice names of at most 40 bytes
// and marks nothing for a text it does not hold, so the two mark alike for
// every keyword and choice but one: a custom page size ("Custom.WxH"),
// which libcups marks whatever its length, reaches it past 40 bytes only by
// the ASCII rule. One rule for both would change what one writer marks for
// such a size, so each keeps its own.
void PPDMarkChoiceASCII(ppd_file_t* ppd, CFStringRef keyword, CFStringRef choice);
void PPDMarkChoiceUTF8(ppd_file_t* ppd, CFStringRef keyword, CFStringRef choice);
