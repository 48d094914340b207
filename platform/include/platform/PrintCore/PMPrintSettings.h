// The print settings: the job's values by key, its destination paper, and
// the job options the dialog hands to CUPS.
#pragma once

#include <cstdint>

#include <cups/cups.h>

#include "platform/CoreFoundation.h"
#include "platform/PrintCore/PMObject.h"

// Posted by the dialog when the destination paper of the print settings
// changes; the object is the print settings.
extern QX_PLATFORM_API const CFStringRef kPMPrintDestinationPaperDidChangeNotification;
// Print-settings key: a number telling how the document's pages map onto
// the destination paper.
extern QX_PLATFORM_API const CFStringRef kPMPageToPaperMappingTypeKey;
inline constexpr int32_t kPMPageToPaperMappingNone = 1;
// The document is scaled to the destination paper.
inline constexpr int32_t kPMPageToPaperMappingScaleToFit = 2;

QX_PLATFORM_API OSStatus PMCreatePrintSettings(PMPrintSettings* settings);
// The stored object itself, borrowed: a mutable dictionary read here and
// changed in place changes the settings. kPMKeyNotFound (and null) when
// nothing is stored under key.
QX_PLATFORM_API OSStatus PMPrintSettingsGetValue(PMPrintSettings settings, CFStringRef key, CFTypeRef* value);
// The keys of the settings' entries (a new array of strings), in no set
// order.
QX_PLATFORM_API OSStatus PMPrintSettingsCopyKeys(PMPrintSettings settings, CFArrayRef* keys);
// Stores value (retained, not copied) under key; a null value removes the
// entry. A locked entry cannot be replaced or removed afterwards
// (kPMKeyLocked).
QX_PLATFORM_API OSStatus PMPrintSettingsSetValue(PMPrintSettings settings, CFStringRef key, CFTypeRef value,
                                                 Boolean locked);
// The paper the job will be printed on, borrowed; kPMInvalidPaper (and
// null) when none is set.
QX_PLATFORM_API OSStatus PMPrintSettingsGetDestinationPaper(PMPrintSettings settings, PMPaper* paper);
QX_PLATFORM_API OSStatus PMPrintSettingsSetDestinationPaper(PMPrintSettings settings, PMPaper paper);
// For the dialog host: sets the destination paper and, when it differs from
// the one before, posts kPMPrintDestinationPaperDidChangeNotification with
// the settings as object through the default notification center.
QX_PLATFORM_API OSStatus PMPrintSettingsChangeDestinationPaper(PMPrintSettings settings, PMPaper paper);
// The job options of the settings, for the dialog to hand the job to CUPS:
// every top-level entry whose key and value are both strings becomes an
// option of the same name and value (UTF-8) through cupsAddOption; other
// entries, and strings holding a NUL or a lone surrogate, are skipped. CUPS
// compares names ignoring case, so of two keys differing only in case the
// later entry wins. *options is a new array in CUPS's order, which the
// caller frees with cupsFreeOptions(*count, *options).
QX_PLATFORM_API OSStatus PMPrintSettingsCopyJobOptions(PMPrintSettings settings, int* count, cups_option_t** options);
