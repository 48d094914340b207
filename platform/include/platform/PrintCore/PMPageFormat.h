// The page format: the document's paper and orientation.
#pragma once

#include <cstdint>

#include "platform/PrintCore/PMObject.h"
#include "platform/PrintCore/PMPaper.h"

using PMOrientation = int16_t;
inline constexpr PMOrientation kPMPortrait = 1;
inline constexpr PMOrientation kPMLandscape = 2;
inline constexpr PMOrientation kPMReversePortrait = 3;
inline constexpr PMOrientation kPMReverseLandscape = 4;

// A portrait page format without a paper.
QX_PLATFORM_API OSStatus PMCreatePageFormat(PMPageFormat* format);
QX_PLATFORM_API OSStatus PMCreatePageFormatWithPMPaper(PMPageFormat* format, PMPaper paper);
QX_PLATFORM_API OSStatus PMPageFormatSetPaper(PMPageFormat format, PMPaper paper);
// The format's paper, borrowed; kPMInvalidPaper (and null) when it has
// none.
QX_PLATFORM_API OSStatus PMGetPageFormatPaper(PMPageFormat format, PMPaper* paper);
// kPMValueOutOfRange for a code other than kPMPortrait..kPMReverseLandscape.
QX_PLATFORM_API OSStatus PMSetOrientation(PMPageFormat format, PMOrientation orientation);
QX_PLATFORM_API OSStatus PMGetOrientation(PMPageFormat format, PMOrientation* orientation);
// The whole paper in page coordinates, whose origin is the top left corner
// of the printable area, before orientation is applied: top = -top margin,
// left = -left margin, bottom = height - top margin, right = width - left
// margin. kPMInvalidPaper without a paper.
QX_PLATFORM_API OSStatus PMGetUnadjustedPaperRect(PMPageFormat format, PMRect* rect);
