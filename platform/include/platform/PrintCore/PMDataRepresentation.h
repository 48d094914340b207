// The data representation of print settings, and the print settings and
// page format made back from it.
#pragma once

#include <cstdint>

#include "platform/CoreFoundation.h"
#include "platform/PrintCore/PMObject.h"

using PMDataFormat = uint32_t;
// An XML property list.
inline constexpr PMDataFormat kPMDataFormatXMLDefault = 0;

// The settings as an XML property list (new data): their values, which
// must all be property-list values, their locked keys and their destination
// paper. kPMValueOutOfRange for another format.
QX_PLATFORM_API OSStatus PMPrintSettingsCreateDataRepresentation(PMPrintSettings settings, CFDataRef* data,
                                                                 PMDataFormat format);
// New print settings from such data, with mutable containers.
QX_PLATFORM_API OSStatus PMPrintSettingsCreateWithDataRepresentation(CFDataRef data, PMPrintSettings* settings);
// A new portrait page format from the data representation of print
// settings, whose paper is the settings' destination paper (none when the
// settings had none). kPMInvalidData for data that is not such a
// representation.
QX_PLATFORM_API OSStatus PMPageFormatCreateWithDataRepresentation(CFDataRef data, PMPageFormat* format);
