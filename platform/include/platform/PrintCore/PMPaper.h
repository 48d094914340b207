// Papers: a size in points with its margins, an identifier and a display
// name.
#pragma once

#include "platform/CoreFoundation.h"
#include "platform/PrintCore/PMObject.h"

// A rectangle in points.
struct PMRect {
  double top;
  double left;
  double bottom;
  double right;
};
// The unprintable border of a paper on each side, in points.
using PMPaperMargins = PMRect;

// A paper of width x height points with the given margins, added to the
// printer's papers; name is its display name. kPMValueOutOfRange for a
// size that is not positive and finite or margins that are negative or
// leave no printable area.
QX_PLATFORM_API OSStatus PMPaperCreateCustom(PMPrinter printer, CFStringRef paperID, CFStringRef name, double width,
                                             double height, const PMPaperMargins* margins, PMPaper* paper);
QX_PLATFORM_API OSStatus PMPaperGetID(PMPaper paper, CFStringRef* paperID);
QX_PLATFORM_API OSStatus PMPaperGetWidth(PMPaper paper, double* width);
QX_PLATFORM_API OSStatus PMPaperGetHeight(PMPaper paper, double* height);
QX_PLATFORM_API OSStatus PMPaperGetMargins(PMPaper paper, PMPaperMargins* margins);
// The paper's display name (new string): the name it was made with, which
// for papers from a PPD is the text of its PageSize choice.
QX_PLATFORM_API OSStatus PMPaperCreateLocalizedName(PMPaper paper, PMPrinter printer, CFStringRef* name);
