// The printing system's objects: the statuses every operation returns, the
// opaque handles of sessions, settings, page formats, printers and papers,
// and their retain and release.
#pragma once

#include <cstdint>

#include "platform/CoreFoundation.h"

using OSStatus = int32_t;

inline constexpr OSStatus noErr = 0;
// A required argument is null, or a value is of the wrong kind.
inline constexpr OSStatus kPMInvalidParameter = -50;
// Nothing is stored under the key (print settings, session data).
inline constexpr OSStatus kPMKeyNotFound = -30870;
// The print-settings value under the key was stored locked.
inline constexpr OSStatus kPMKeyLocked = -30871;
// A number outside what the operation accepts (an orientation code, a
// paper size, a data format).
inline constexpr OSStatus kPMValueOutOfRange = -30872;
// The session has no current printer.
inline constexpr OSStatus kPMInvalidPrinter = -30873;
// The page format has no paper.
inline constexpr OSStatus kPMInvalidPaper = -30874;
// A data representation that cannot be read, or settings that cannot be
// written as one (a value that is not a property-list value).
inline constexpr OSStatus kPMInvalidData = -30875;

// The opaque handles: one class per kind of object, told apart by a tag.
// Only the printing system's functions make them.
template <class Tag>
class QX_PLATFORM_API OpaquePMObject : public CFObject {
 protected:
  OpaquePMObject() = default;
};
using OpaquePMPrintSession = OpaquePMObject<struct PMPrintSessionTag>;
using OpaquePMPrintSettings = OpaquePMObject<struct PMPrintSettingsTag>;
using OpaquePMPageFormat = OpaquePMObject<struct PMPageFormatTag>;
using OpaquePMPrinter = OpaquePMObject<struct PMPrinterTag>;
using OpaquePMPaper = OpaquePMObject<struct PMPaperTag>;

using PMPrintSession = OpaquePMPrintSession*;
using PMPrintSettings = OpaquePMPrintSettings*;
using PMPageFormat = OpaquePMPageFormat*;
using PMPrinter = OpaquePMPrinter*;
using PMPaper = OpaquePMPaper*;
using PMObject = CFTypeRef;

QX_PLATFORM_API OSStatus PMRetain(PMObject object);
QX_PLATFORM_API OSStatus PMRelease(PMObject object);
